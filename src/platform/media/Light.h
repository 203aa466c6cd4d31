#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

namespace rt {

// The scene's sun: a directional light shining along its object's forward axis.
class Light : public Component {
public:
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float ambient = 0.35f;
    bool shadows = true;

    static void describe(TypeBuilder<Light>& t);
};

} // namespace rt
