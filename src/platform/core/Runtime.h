#pragma once
// The runtime: owns the running scene, the clock, the random source, the trace and log, the
// store the app gives it, the systems (physics, audio, engine hooks) and the frame loop.
//
//   frame(dt):  1 input + main-thread work   2 physics fixed steps + contact reports
//               3 UI clicks, start phase, update()   4 sequence resumption   5 lateUpdate()
//               6 destroyed objects go, a requested scene load happens, the store commits
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Store.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace rt {


// Where scenes come from: the scene list and a builder that makes a detached scene by name.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Throws std::runtime_error naming what is wrong (bad input, not a fault of the game); never
    // returns a half-built scene.
    virtual std::unique_ptr<Scene> build(const std::string& name) = 0;
    virtual int sceneCount() const = 0;
    // "" when the index is outside the list.
    virtual std::string sceneName(int index) const = 0;
};

struct RuntimeConfig {
    double fixedStep = 1.0 / 60.0;
    int maxStepsPerFrame = 8; // a long window frame must not start a spiral of physics steps
    uint64_t seed = 1;
};

class Runtime {
public:
    // The store may come now or later (setStore); the runtime makes none of its own.
    explicit Runtime(RuntimeConfig config = {}, std::unique_ptr<Store> store = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeConfig& config() const { return config_; }
    Time& time() { return time_; }
    void setTimeScale(double s);
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    Log& log() { return log_; }
    AppServices& app() { return app_; }
    Input& input() { return input_; }
    MainThreadQueue& mainQueue() { return mainQueue_; }

    // The saved progress. The app (or a test) gives the runtime its store; using it before one
    // is given is a FatalError.
    Store& store();
    void setStore(std::unique_ptr<Store> s);

    // Scenes.
    void setSceneSource(std::unique_ptr<SceneSource> s) { source_ = std::move(s); }
    SceneSource* sceneSource() const { return source_.get(); }
    // Loads at the end of this frame; a scene that fails to load leaves the running one as it
    // was and logs the reason.
    void requestLoad(const std::string& name);
    void requestLoad(int buildIndex);
    // Loads at once (start-up, tests); throws std::runtime_error when the scene cannot be built,
    // and keeps the running scene.
    void loadSceneNow(const std::string& name);
    void loadSceneNow(int buildIndex);
    // Replaces the running scene by one built in code.
    void installScene(std::unique_ptr<Scene> scene);
    Scene& activeScene() { return *scene_; }
    const std::string& activeSceneName() const { return scene_->name(); }
    Scene& persistentScene() { return *persistent_; }
    std::optional<std::string> lastLoadError() const { return lastLoadError_; }

    // Objects.
    SceneObject& createObject(std::string name);
    // Removes the object and its children at the end of the frame.
    void destroy(SceneObject& o);
    // The object's root leaves its scene for the scene that survives loads.
    void keepAcrossLoads(SceneObject& o);
    SceneObject* findWithTag(const std::string& tag) const;
    SceneObject* find(const std::string& path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (Scene* s : {scene_.get(), persistent_.get()}) {
            if (!s) continue;
            s->forEachObject([&](SceneObject& o) {
                if (found || (!includeInactive && !o.activeInHierarchy())) return;
                found = o.getComponent<T>();
            });
            if (found) break;
        }
        return found;
    }

    // Systems (physics world, audio output), created on first use.
    template <class T>
    T& system() {
        for (auto& [key, sys] : systems_)
            if (key == std::type_index(typeid(T))) return static_cast<T&>(*sys);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        systems_.emplace_back(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        for (auto& [key, sys] : systems_)
            if (key == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    // A UI click, run in phase 3 of the next (or current) frame.
    void queueClick(std::function<void()> click) { clicks_.push_back(std::move(click)); }

    void frame(double realDt);

    // Timed sequences alive now (of every component).
    size_t sequenceCount() const;
    // How many times a component has started running (attached, enabled or activated): a
    // cache of what the scene holds can tell from it that something may have come in.
    uint64_t componentStarts() const { return componentStarts_; }

private:
    // What scene objects, components and waits call, through core's internal RuntimeInternal.
    friend class RuntimeInternal;
    static Runtime& get();
    void objectActivated(SceneObject& o);
    void objectDeactivated(SceneObject& o);
    void componentAttached(Component& c);
    void componentEnabledChanged(Component& c);
    void startSequence(Component& owner, Sequence s);
    void stopSequences(Component& owner);
    void traceActivation(SceneObject& o, bool on);

    struct SeqEntry {
        Component* owner;
        std::shared_ptr<Liveness> ownerLife;
        Sequence::Handle handle;
        bool dead = false;
        bool executing = false;
    };
    struct Registered {
        Component* c;
        std::shared_ptr<Liveness> life;
    };

    void queueStart(Component& c);
    void runStartPhase();
    template <class F> void forEachRunning(std::vector<Registered>& list, F f);
    void resume(SeqEntry& e);
    void resumeSequences();
    void sweepSequences();
    void startRunning(Component& c);
    void stopRunning(Component& c);
    void compactRunning();
    void activateTree(SceneObject& o);
    void deactivateTree(SceneObject& o);
    void destroyTree(SceneObject& o);
    void uninstallScene(std::unique_ptr<Scene>& scene);
    void processDestroys();
    void processLoad();
    void commitStore();
    std::string resolveSceneName(const std::variant<std::string, int>& which) const;

    static Runtime* current_;
    Runtime* previous_ = nullptr;

    RuntimeConfig config_;
    Time time_;
    Random random_;
    Trace trace_;
    Log log_;
    AppServices app_;
    Input input_;
    MainThreadQueue mainQueue_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::variant<std::string, int>> pendingLoad_;
    std::optional<std::string> lastLoadError_;
    std::vector<Registered> running_; // in the order they started running; compacted at frame end
    // The running components whose type has an update() / lateUpdate(), in the same order.
    std::vector<Registered> updating_, lateUpdating_;
    bool runningShrank_ = false;
    uint64_t componentStarts_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::unique_ptr<SeqEntry>> sequences_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<std::function<void()>> clicks_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    double accumulator_ = 0;
    bool inFrame_ = false;
    bool loadingAtFrameEnd_ = false;
    bool storeFailing_ = false;
};

} // namespace rt
