#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace rt {

// What every on-screen element has: its rectangle and its colour. A panel, button, text or
// image is shown while its object is active in the hierarchy.
class Widget : public Component {
public:
    Rect rect;
    Color color{1, 1, 1, 1};
    bool shown() const { return running(); }
};

} // namespace rt
