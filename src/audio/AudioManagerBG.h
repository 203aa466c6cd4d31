#pragma once
// The music player of a level scene: one audio source that plays one of four looping music
// tracks, the cut-scene track or the count-down sound. Callers reach it through
// `instance1234`; every operation replaces what the source plays.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Fwd.h"

class AudioManagerBG : public rt::Component {
public:
    rt::Ref<rt::AudioClip> GamStart;
    rt::Ref<rt::AudioClip> GamStart1;
    rt::Ref<rt::AudioClip> GamStart2;
    rt::Ref<rt::AudioClip> GamStart3;
    rt::Ref<rt::AudioClip> CutSceneMusic;
    rt::Ref<rt::AudioClip> CountDownSou;
    // Class-wide: the first player woken keeps the place while it lives.
    static rt::Ref<AudioManagerBG> instance1234;
    rt::Ref<rt::AudioSource> audiosource;

    void GamStar();
    void GamStar1();
    void GamStar2();
    void GamStar3();
    void PlayCut();
    void PlayCount();
    void StopCount();
    void OnPause();
    void OnResume();

    void wake() override;
    static void describe(rt::TypeBuilder<AudioManagerBG>& t);

private:
    void PlayTrack(const rt::Ref<rt::AudioClip>& clip);
};
