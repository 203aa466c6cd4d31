#pragma once
// The route level's one voice-prompt player. Every prompt goes to the same audio source, so a
// new prompt cuts off the one playing. Callers reach it only through `Inst`.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Fwd.h"

class CollVoices : public rt::Component {
public:
    static rt::Ref<CollVoices> Inst;

private:
    rt::Ref<rt::AudioSource> aud; // the source on this object, looked up at start

public:
    // Prompts by fixed index: 0 left, 1 right, 2 straight on, 3 let's go, 4 pick-up done, 5 drop-off.
    std::vector<rt::Ref<rt::AudioClip>> cli;

    void LeftVoiceOver();
    void RightVoiceOver();
    void StraightVoiceOver();
    void LetsGoVoiceOver();
    void PickVoiceOver();
    void DropVoiceOver();
    void stopp();
    void RResume();

    void start() override;
    static void describe(rt::TypeBuilder<CollVoices>& t);

private:
    void Say(size_t clipIndex);
};
