#pragma once
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

// Turns a coin's model about its up axis at a steady rate of game time, so the coins spin
// slowly in slow motion and stand still while paused.
class CoinSpin : public rt::Component {
public:
    float degreesPerSecond = 180;

    void update() override;
    static void describe(rt::TypeBuilder<CoinSpin>& t);

private:
    float angle_ = 0; // degrees in [0, 360)
};
