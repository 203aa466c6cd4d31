#pragma once
// A figure that walks to one single target and hides itself half a second after it arrives.
// It walks from level start when MoveToward is set in the scene, or when a scene event calls
// PessengerMoveMent.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/media/Animator.h"
#include "platform/scene/Fwd.h"

class PessengerAi : public rt::Component {
public:
    float Distence = 0;         // arrival radius
    int Speed = 0;              // scene units per second of game time
    bool MoveToward = false;    // the walk is in progress
    rt::Ref<rt::SceneObject> MovToW; // the target
    rt::Ref<rt::Animator> ani;  // the figure's animator, found at start

    void PessengerMoveMent();

    void start() override;
    void update() override;

    static void describe(rt::TypeBuilder<PessengerAi>& t);

private:
    // Arrival: the figure lingers for a moment, then its object goes.
    rt::Sequence Destination();
};
