/*
 * Plays the scenes' audio sources and the player's engine through OpenAL, brought up to date by
 * each sync. A sync takes the camera pose and sound levels, creates or updates a voice for the
 * running sources that have a clip, deletes the voices nobody claimed, and ends with the engine.
 * Decoded clips are kept as buffers by path and shared between voices until the destructor. A null
 * context marks the silent output: the public methods then return without touching OpenAL.
 */
#include "platform/render/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Runtime.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundFile.h"
#include "platform/media/SoundLevels.h"
#include "platform/media/WavHeader.h"
#include "platform/render/audio/EngineSound.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

constexpr float kReferenceDistance = 6;  // full loudness within this many metres
// Beyond this the gain stops falling but does not reach zero: a spatial clip bottoms out at 6 /
// 150 = 0.04, the engine at 16 / 150, about 0.11.
constexpr float kMaxDistance = 150;
constexpr float kEngineReferenceDistance = 16; // the chase camera hears the engine at full volume

ALCdevice* dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* ctx(void* c) { return static_cast<ALCcontext*>(c); }

// Reading the error also clears it, so ask once per failure and before the device is closed.
std::string alcErrorText(ALCdevice* d) {
    ALCenum e = alcGetError(d);
    switch (e) {
    case ALC_NO_ERROR: return "no error reported";
    case ALC_INVALID_DEVICE: return "invalid device";
    case ALC_INVALID_CONTEXT: return "invalid context";
    case ALC_INVALID_VALUE: return "invalid value";
    case ALC_OUT_OF_MEMORY: return "out of memory";
    default: return "error " + std::to_string(e);
    }
}

// OpenAL copies the samples, so the sound may be freed afterwards. The caller owns the returned
// buffer. Its size is given in bytes: the engine's 22050 mono samples make 44100.
ALuint upload(const PcmSound& s) {
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.samples.data(),
                 ALsizei(s.samples.size() * sizeof(int16_t)), s.sampleRate);
    return b;
}

} // namespace

// Takes over the device and context, which the destructor closes. A non-null context must already
// be current, because the set-up calls OpenAL at once.
OpenAlOutput::OpenAlOutput(std::string assetsDir, void* device, void* context, bool loopback)
    : assetsDir_(std::move(assetsDir)), device_(device), context_(context), loopback_(loopback) {
    if (!context_) return;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The listener stays at the origin looking down -Z; sources are placed relative to the
    // camera (see sync), which also keeps the game's "+X is right" on the right ear.
    alListener3f(AL_POSITION, 0, 0, 0);
    // The first three numbers are the direction ahead, the last three the up direction.
    ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    PcmSound engine;
    engine.sampleRate = EngineSound::kSampleRate;
    engine.channels = 1;
    engine.samples = EngineSound::synthesize();
    engineBuffer_ = upload(engine);
    alGenSources(1, &engineSource_);
    alSourcei(engineSource_, AL_BUFFER, ALint(engineBuffer_));
    alSourcei(engineSource_, AL_LOOPING, AL_TRUE);
    alSourcei(engineSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(engineSource_, AL_REFERENCE_DISTANCE, kEngineReferenceDistance);
    alSourcef(engineSource_, AL_MAX_DISTANCE, kMaxDistance);
}

// The result is never null: a failure gives an output without a context, plus the notice.
std::unique_ptr<AudioOutput> OpenAlOutput::openDevice(const std::string& assetsDir, std::string& notice) {
    notice.clear();
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        notice = "no sound: no audio device could be opened; the game plays silently";
        return std::unique_ptr<AudioOutput>(new OpenAlOutput(assetsDir, nullptr, nullptr, false));
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        // The error text is read first, while the device is still open.
        notice = "no sound: the audio device gives no mixing context (" + alcErrorText(d) + "); the game plays silently";
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return std::unique_ptr<AudioOutput>(new OpenAlOutput(assetsDir, nullptr, nullptr, false));
    }
    return std::unique_ptr<AudioOutput>(new OpenAlOutput(assetsDir, d, c, false));
}

// The order matters: a buffer still attached to a source cannot be deleted, so sources go before
// buffers, and the context is released before it is destroyed and its device closed.
OpenAlOutput::~OpenAlOutput() {
    if (!context_) return;
    for (auto& [src, v] : voices_) alDeleteSources(1, &v.source);
    alDeleteSources(1, &engineSource_);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b);
    alDeleteBuffers(1, &engineBuffer_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlOutput::setVolume(float v) {
    if (context_) alListenerf(AL_GAIN, std::clamp(v, 0.0f, 1.0f));
}

// Returns the cached buffer for a clip, decoding it on first use; 0 means it cannot be played. A
// file used both spatially and flat is held twice, under two keys.
unsigned OpenAlOutput::bufferFor(const std::string& file, bool mono, Runtime& rt, const std::string& clipName) {
    namespace fs = std::filesystem;
    std::string path = (fs::path(assetsDir_) / file).string();
    std::string key = mono ? path + "#mono" : path;
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    // Failures are kept by plain path, so one covers both copies and the warning is logged once
    // rather than at every sync.
    if (failed_.count(path)) return 0;
    try {
        PcmSound s = SoundFile::decode(path);
        // OpenAL places only mono buffers in space; a stereo one would ignore its position.
        if (mono) s = s.toMono();
        return buffers_[key] = upload(s);
    } catch (const WavError& e) {
        failed_.insert(path);
        rt.log().warning("sound clip '" + clipName + "' cannot be played from " + path + ": " + e.what() + "; it stays silent");
        return 0;
    }
}

void OpenAlOutput::syncSource(AudioSource& a, Runtime& rt) {
    if (!a.clip.alive() || a.clip->file().empty()) return;
    Voice& v = voices_[&a];
    if (v.source && v.life.lock() != a.liveness()) { // a new source at a freed one's address
        alDeleteSources(1, &v.source);
        v = Voice{};
    }
    if (!v.source) {
        alGenSources(1, &v.source);
        v.life = a.liveness();
    }
    // Marked before the buffer is looked up, so a source whose clip fails keeps its voice instead
    // of having it made anew at each sync.
    v.seen = true;

    unsigned buffer = bufferFor(a.clip->file(), a.spatial, rt, a.clip->name());
    if (buffer != v.buffer) {
        // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped
        // first.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, ALint(buffer));
        v.buffer = buffer;
        v.lastPlayCount = 0; // a new clip starts from its beginning when it plays
    }
    if (!buffer) return;

    alSourcef(v.source, AL_GAIN, std::clamp(a.volume, 0.0f, 4.0f) * (a.music ? levels_.musicHeard() : levels_.effectsVolume));
    alSourcef(v.source, AL_PITCH, a.pitch());
    alSourcei(v.source, AL_LOOPING, a.loop ? AL_TRUE : AL_FALSE);
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (a.spatial) {
        // Turns the world offset into the camera's own axes. The game's z grows ahead and OpenAL's
        // shrinks, hence the sign: a source 10 metres ahead lands at z = -10.
        Quat inv = listenerRot_.inverse();
        Vec3 l = inv * (a.transform().position() - listenerPos_);
        alSource3f(v.source, AL_POSITION, l.x, l.y, -l.z);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(v.source, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
    } else {
        // Sitting on the listener without rolloff, the clip sounds equally loud wherever its
        // object is.
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    }

    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (a.isPlaying()) {
        // A changed count means the source was played again, so the voice restarts even if it
        // still sounds. It starts at the source's own position, which may be past zero when the
        // voice is created late. With an unchanged count, a clip that has run out is left alone.
        if (a.playCount() != v.lastPlayCount) {
            alSourceStop(v.source);
            alSourceRewind(v.source);
            alSourcef(v.source, AL_SEC_OFFSET, float(a.position()));
            alSourcePlay(v.source);
            v.lastPlayCount = a.playCount();
        } else if (state == AL_PAUSED) {
            alSourcePlay(v.source);
        }
    } else if (a.isPaused()) {
        if (state == AL_PLAYING) alSourcePause(v.source);
        v.lastPlayCount = a.playCount();
    } else {
        if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.source);
        v.lastPlayCount = a.playCount();
    }
}

void OpenAlOutput::syncEngine(Runtime& rt) {
    VehicleController* vc = player_.find(rt);
    float gain = vc ? EngineSound::gainFor(vc->engineRunning(), vc->engineStarting(), vc->fuelInput()) : 0;
    ALint state = AL_INITIAL;
    alGetSourcei(engineSource_, AL_SOURCE_STATE, &state);
    // No vehicle gives gain 0, so this return also guards the uses of vc below. Pausing keeps the
    // place in the loop for the next start.
    if (gain <= 0 || levels_.engineVolume <= 0) {
        if (state == AL_PLAYING) alSourcePause(engineSource_);
        return;
    }
    Quat inv = listenerRot_.inverse();
    Vec3 l = inv * (vc->transform().position() - listenerPos_);
    alSource3f(engineSource_, AL_POSITION, l.x, l.y, -l.z);
    alSourcef(engineSource_, AL_GAIN, gain * levels_.engineVolume);
    // While only starting, the speed counts half: 1520 rpm gives pitch 1 when running and 0.5 when
    // starting. A start at 600 rpm would give about 0.2 and is raised to the 0.4 minimum.
    alSourcef(engineSource_, AL_PITCH, EngineSound::pitchFor(vc->engineRunning() ? vc->rpm() : vc->rpm() * 0.5f));
    if (state != AL_PLAYING) alSourcePlay(engineSource_);
}

void OpenAlOutput::sync(Runtime& rt) {
    if (!context_) return;
    // Without a current camera the last pose stays in use.
    if (Camera* cam = Camera::current(rt)) {
        listenerPos_ = cam->transform().position();
        listenerRot_ = cam->transform().rotation();
    }
    // The player's levels, as the window and the game left them (the defaults without either).
    if (const SoundLevels* l = rt.findSystem<SoundLevels>()) levels_ = *l;
    // Voices are marked unseen here, marked again by syncSource, and those still unseen are
    // deleted below. This is how sources that stopped running, were deactivated or destroyed lose
    // their voices, without following their stored pointers.
    for (auto& [src, v] : voices_) v.seen = false;
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        s->forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (AudioSource* a : o.getComponents<AudioSource>())
                if (a->running()) syncSource(*a, rt);
        });
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = voices_.erase(it);
    }
    // Comes last because it needs this sync's listener pose and levels.
    syncEngine(rt);
}

OpenAlOutput::VoiceInfo OpenAlOutput::describe(unsigned source) {
    VoiceInfo info;
    if (!source) return info;
    info.exists = true;
    ALint state = AL_INITIAL, looping = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_LOOPING, &looping);
    info.playing = state == AL_PLAYING;
    info.paused = state == AL_PAUSED;
    // A voice that was made but has not played yet also counts as stopped.
    info.stopped = state == AL_STOPPED || state == AL_INITIAL;
    info.looping = looping == AL_TRUE;
    alGetSourcef(source, AL_GAIN, &info.gain);
    alGetSourcef(source, AL_PITCH, &info.pitch);
    alGetSourcef(source, AL_SEC_OFFSET, &info.offsetSeconds);
    alGetSource3f(source, AL_POSITION, &info.position.x, &info.position.y, &info.position.z);
    return info;
}

// The liveness check keeps a new source at a reused address from being shown the old one's voice
// before the next sync replaces it.
OpenAlOutput::VoiceInfo OpenAlOutput::voiceOf(const AudioSource& s) const {
    auto it = voices_.find(&s);
    if (!context_ || it == voices_.end() || it->second.life.lock() != s.liveness()) return {};
    return describe(it->second.source);
}

OpenAlOutput::VoiceInfo OpenAlOutput::engineVoice() const { return context_ ? describe(engineSource_) : VoiceInfo{}; }

} // namespace rt
