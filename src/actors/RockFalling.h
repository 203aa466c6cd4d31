#pragma once
// A trigger volume that lets its rocks fall when the player bus drives in: one rock a second,
// in list order, each switched from held (kinematic) to simulated. The volume stays armed, so
// every entry starts another pass; rocks already falling are not affected.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Fwd.h"

class RockFalling : public rt::Component {
public:
    std::vector<rt::Ref<rt::SceneObject>> Rocks; // each with a rigid body that starts kinematic

    void triggerEntered(const rt::Contact& contact) override;

    static void describe(rt::TypeBuilder<RockFalling>& t);

private:
    rt::Sequence ReleaseRocks();
};
