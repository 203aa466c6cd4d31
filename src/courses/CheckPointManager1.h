#pragma once
// The hurdle course's reactions of the player bus: every solid hit of a hurdle turns that hurdle
// red and uses up one of the hits the level allows (the last one fails the level), and entering
// the finish runs the finish sequence (celebration, finish camera, then level complete).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Text.h"

class CheckPointManager1 : public rt::Component {
public:
    rt::Ref<rt::AudioSource> hitSound;
    int hit = 3; // hits left before the level fails; never reset within a level
    rt::Ref<rt::SceneObject> FinCam;
    // The player's count of the hits left; none: the count is not shown.
    rt::Ref<rt::Text> hitLabel;

    // Each call makes a new, independent sequence for startSequence().
    rt::Sequence FinishSequence();

    // What the hit label shows for a number of hits left.
    static std::string HitsLeftText(int left);

    void start() override;
    void triggerEntered(const rt::Contact& c) override;
    void collisionBegan(const rt::Contact& c) override;

    static void describe(rt::TypeBuilder<CheckPointManager1>& t);

private:
    void ShowHitsLeft();
};
