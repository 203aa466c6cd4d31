#pragma once
// A loading screen: on being enabled, normal speed, then scene-list position 1 after 3 s of
// game time.
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

class Load1 : public rt::Component {
public:
    static constexpr double kWait = 3;
    static constexpr int kBuildIndex = 1;

    void enabled() override;
    static void describe(rt::TypeBuilder<Load1>&) {}
};
