#include "audio/AudioManagerBG.h"

#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

rt::Ref<AudioManagerBG> AudioManagerBG::instance1234;

void AudioManagerBG::wake() {
    if (!instance1234.alive()) instance1234 = this;
    if (!audiosource.alive()) audiosource = object().getComponent<rt::AudioSource>();
}

// A music track loops; whatever played before stops and the track starts from its beginning.
void AudioManagerBG::PlayTrack(const rt::Ref<rt::AudioClip>& clip) {
    audiosource->setClip(clip);
    audiosource->loop = true;
    audiosource->play();
}

void AudioManagerBG::GamStar() { PlayTrack(GamStart); }
void AudioManagerBG::GamStar1() { PlayTrack(GamStart1); }
void AudioManagerBG::GamStar2() { PlayTrack(GamStart2); }
void AudioManagerBG::GamStar3() { PlayTrack(GamStart3); }

// The loop setting stays as the call before left it.
void AudioManagerBG::PlayCut() {
    audiosource->setClip(CutSceneMusic);
    audiosource->play();
}

void AudioManagerBG::PlayCount() {
    audiosource->setClip(CountDownSou);
    audiosource->loop = false;
    audiosource->play();
}

void AudioManagerBG::StopCount() { audiosource->stop(); }
void AudioManagerBG::OnPause() { audiosource->stop(); }
// From the beginning of the clip last put in: a stopped source has no place to go on from.
void AudioManagerBG::OnResume() { audiosource->play(); }

void AudioManagerBG::describe(rt::TypeBuilder<AudioManagerBG>& t) {
    t.field("GamStart", &AudioManagerBG::GamStart);
    t.field("GamStart1", &AudioManagerBG::GamStart1);
    t.field("GamStart2", &AudioManagerBG::GamStart2);
    t.field("GamStart3", &AudioManagerBG::GamStart3);
    t.field("CutSceneMusic", &AudioManagerBG::CutSceneMusic);
    t.field("CountDownSou", &AudioManagerBG::CountDownSou);
    t.field("audiosource", &AudioManagerBG::audiosource);
    t.op("GamStar", &AudioManagerBG::GamStar);
    t.op("GamStar1", &AudioManagerBG::GamStar1);
    t.op("GamStar2", &AudioManagerBG::GamStar2);
    t.op("GamStar3", &AudioManagerBG::GamStar3);
    t.op("PlayCut", &AudioManagerBG::PlayCut);
    t.op("PlayCount", &AudioManagerBG::PlayCount);
    t.op("StopCount", &AudioManagerBG::StopCount);
    t.op("OnPause", &AudioManagerBG::OnPause);
    t.op("OnResume", &AudioManagerBG::OnResume);
}
