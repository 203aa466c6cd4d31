/*
 * Plays the route's spoken prompts through the audio source on its own object. Each prompt method
 * hands a fixed index to Say(), which swaps in the clip and starts it. start() has to run first:
 * it claims `Inst` when no live player holds it and finds the source that playing and pausing rely
 * on.
 */
#include "route/CollVoices.h"

#include "platform/core/ListEntry.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

rt::Ref<CollVoices> CollVoices::Inst;

namespace {
// The values are positions in the scene's `cli` list, so the clips there must keep this order.
enum Prompt : size_t { kLeft = 0, kRight = 1, kStraight = 2, kLetsGo = 3, kPick = 4, kDrop = 5 };
} // namespace

void CollVoices::start() {
    // A second player leaves a live first one in place.
    if (!Inst.alive()) Inst = this;
    aud = object().getComponent<rt::AudioSource>();
}

// One source for every prompt: the new clip replaces whatever was playing, from its beginning.
void CollVoices::Say(size_t clipIndex) {
    aud->setClip(rt::listEntry(cli, clipIndex, "CollVoices.cli"));
    aud->play();
}

void CollVoices::LeftVoiceOver() { Say(kLeft); }
void CollVoices::RightVoiceOver() { Say(kRight); }
void CollVoices::StraightVoiceOver() { Say(kStraight); }
void CollVoices::LetsGoVoiceOver() { Say(kLetsGo); }
void CollVoices::PickVoiceOver() { Say(kPick); }
void CollVoices::DropVoiceOver() { Say(kDrop); }

void CollVoices::stopp() { aud->pause(); }

void CollVoices::RResume() {
    if (aud->isPaused()) aud->unPause();
    else aud->play();
}

void CollVoices::describe(rt::TypeBuilder<CollVoices>& t) {
    t.field("cli", &CollVoices::cli);
    t.op("LeftVoiceOver", &CollVoices::LeftVoiceOver);
    t.op("RightVoiceOver", &CollVoices::RightVoiceOver);
    t.op("StraightVoiceOver", &CollVoices::StraightVoiceOver);
    t.op("LetsGoVoiceOver", &CollVoices::LetsGoVoiceOver);
    t.op("PickVoiceOver", &CollVoices::PickVoiceOver);
    t.op("DropVoiceOver", &CollVoices::DropVoiceOver);
    t.op("stopp", &CollVoices::stopp);
    t.op("RResume", &CollVoices::RResume);
}
