#pragma once
// The coin course's reactions of the player bus: checkpoints that become the respawn point,
// coins worth 5, the failure zones, the release of the rolling obstacles, the slow-motion shot
// and the zone that ends it, the speed boost, and the finish with its fireworks. It owns the
// coin counter, which the level controller (GameManager2) spends and pays out.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Fwd.h"

class GameManager2;

class CheckPointManager2 : public rt::Component {
public:
    // Class-wide: never reset, so it carries over from level to level within a run.
    static int coins;

    std::vector<rt::Ref<rt::SceneObject>> Objects; // pop-ups: one of the first three shows per shot
    float check = 0;                               // the speed boost's impulse (N s)
    std::vector<rt::Ref<rt::SceneObject>> rollers; // held kinematic until "Go"

    // Sequence starters: each call makes a new, independent sequence.
    rt::Sequence Gooo();
    rt::Sequence SlowMo();
    rt::Sequence Finish1();

    void triggerEntered(const rt::Contact& c) override;

    static void describe(rt::TypeBuilder<CheckPointManager2>& t);

private:
    static GameManager2& GM();
    void ShowRandomPopUp();
};
