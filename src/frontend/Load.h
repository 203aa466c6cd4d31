#pragma once
// A loading screen: on being enabled, normal speed, then scene-list position 2 after 2 s of
// game time.
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

class Load : public rt::Component {
public:
    static constexpr double kWait = 2;
    static constexpr int kBuildIndex = 2;

    void enabled() override;
    static void describe(rt::TypeBuilder<Load>&) {}
};
