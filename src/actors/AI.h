#pragma once
// A traffic vehicle driven along its path by the spline follower on its object. When the player
// bus runs into it, it stops and a random passenger reaction shows for a moment; it drives on
// 4 s after the bus has come off it. It keeps no state of its own: driving or standing is the
// follower's pause state, and every contact start and end runs its own sequence.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Fwd.h"
#include "platform/spline/SplineFollower.h"

class AI : public rt::Component {
public:
    void collisionBegan(const rt::Contact& contact) override;
    void collisionEnded(const rt::Contact& contact) override;

    static void describe(rt::TypeBuilder<AI>& t);

private:
    rt::Sequence ContactStart(rt::Ref<rt::SceneObject> other);
    rt::Sequence ContactEnd(rt::Ref<rt::SceneObject> other);
    rt::SplineFollower& Follower() const;
};
