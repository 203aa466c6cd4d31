// The runtime's frame loop and what it owns.
//
//   construction     clock of the trace, the store, teardown in reverse order of making
//   scenes           requestLoad / loadSceneNow, installing and uninstalling a scene
//   objects          creating, destroying at frame end, keeping across loads, finding
//   lifecycle        wake / enabled / start / disabled, the list of running components
//   sequences        starting, resuming in phase 4, sweeping the dead
//   the frame        frame(dt): the six phases in order
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Store.h"

namespace rt {

Runtime* Runtime::current_ = nullptr;


Runtime::Runtime(RuntimeConfig config, std::unique_ptr<Store> store)
    : previous_(current_), config_(config), random_(config.seed), log_(trace_), app_(trace_, log_),
      scene_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    current_ = this;
    scene_->runtime_ = this;
    persistent_->runtime_ = this;
    trace_.setClock([this]() -> TraceFields {
        return {{"frame", time_.frameCount()},
                {"t", std::round(time_.time() * 1e4) / 1e4},
                {"rt", std::round(time_.realTime() * 1e4) / 1e4}};
    });
    if (store) setStore(std::move(store));
}

Runtime::~Runtime() {
    // No commit here: an orderly exit has flushed the store, and the writes of a frame that a
    // fatal error cut short must not be saved half done.
    current_ = this; // waits made in components' last callbacks read this runtime's clock
    // Taking the scenes apart is no part of a run (banners hiding, sounds stopping): nothing of
    // it is traced, and a listener or a stream that went before the runtime is never reached.
    trace_.setListener(nullptr);
    trace_.setSink(nullptr);
    uninstallScene(scene_);
    uninstallScene(persistent_);
    for (auto& e : sequences_)
        if (e->handle) e->handle.destroy();
    sequences_.clear();
    systems_.clear();
    // Runtimes normally end in the reverse order of their making; if not, never leave the
    // current one pointing at this one.
    if (current_ == this) current_ = previous_;
}

Runtime& Runtime::get() {
    if (!current_) throw FatalError("no runtime is running");
    return *current_;
}

void Runtime::setTimeScale(double s) {
    if (s == time_.timeScale()) return;
    time_.setScale(s);
    trace_.event("time_scale", {{"scale", time_.timeScale()}});
}

Store& Runtime::store() {
    if (!store_) throw FatalError("no saved-progress store was given to the runtime (setStore)");
    return *store_;
}

void Runtime::commitStore() {
    // A failed commit keeps the writes pending, so the next frame tries again; say so once.
    if (!store_) return;
    try {
        store_->commit();
        storeFailing_ = false;
    } catch (const std::exception& e) {
        if (!storeFailing_) log_.warning(std::string("saved progress not written yet: ") + e.what());
        storeFailing_ = true;
    }
}

void Runtime::setStore(std::unique_ptr<Store> s) {
    store_ = std::move(s);
    store_->setWriteObserver([this](const std::string& key, int32_t value) {
        trace_.event("store_write", {{"key", key}, {"value", value}});
    });
}

// ---- scenes ---------------------------------------------------------------------------------

void Runtime::requestLoad(const std::string& name) { pendingLoad_ = name; }
void Runtime::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

std::string Runtime::resolveSceneName(const std::variant<std::string, int>& which) const {
    if (!source_) throw std::runtime_error("no scene list is set up");
    if (auto* name = std::get_if<std::string>(&which)) return *name;
    int index = std::get<int>(which);
    std::string name = source_->sceneName(index);
    if (name.empty())
        throw std::runtime_error("scene list: no scene at position " + std::to_string(index) + " (the list has " +
                             std::to_string(source_->sceneCount()) + ")");
    return name;
}

void Runtime::loadSceneNow(const std::string& name) {
    if (inFrame_) throw FatalError("a scene cannot be replaced in the middle of a frame; use requestLoad");
    std::unique_ptr<Scene> s = source_ ? source_->build(name) : nullptr;
    if (!s) throw std::runtime_error("no scene list is set up");
    installScene(std::move(s));
}

void Runtime::loadSceneNow(int buildIndex) { loadSceneNow(resolveSceneName(buildIndex)); }

void Runtime::installScene(std::unique_ptr<Scene> scene) {
    if (inFrame_ && !loadingAtFrameEnd_)
        throw FatalError("a scene cannot be replaced in the middle of a frame; use requestLoad");
    uninstallScene(scene_);
    for (auto& sys : systems_) sys.second->sceneUnloaded();
    scene_ = std::move(scene);
    scene_->runtime_ = this;
    trace_.event("scene_load", {{"scene", scene_->name()}, {"index", scene_->buildIndex()}});
    // Wake everything before the start phase runs, so every wake of the scene comes before any
    // start. A wake may move its root to the scene that survives loads: walk a copy of the list.
    std::vector<Ref<SceneObject>> roots;
    for (size_t i = 0; i < scene_->rootCount(); ++i) roots.emplace_back(&scene_->root(i));
    for (auto& r : roots)
        if (r.alive()) activateTree(*r);
}

void Runtime::activateTree(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    objectActivated(o);
    for (size_t i = 0; i < o.children_.size(); ++i) activateTree(*o.children_[i]);
}

void Runtime::deactivateTree(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    for (size_t i = 0; i < o.children_.size(); ++i) deactivateTree(*o.children_[i]);
    objectDeactivated(o);
}

void Runtime::destroyTree(SceneObject& o) {
    for (auto& c : o.components_)
        if (c->woken_) c->destroyed();
    for (auto& ch : o.children_) destroyTree(*ch);
}

void Runtime::uninstallScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    for (size_t i = 0; i < scene->rootCount(); ++i) deactivateTree(scene->root(i));
    for (size_t i = 0; i < scene->rootCount(); ++i) destroyTree(scene->root(i));
    for (size_t i = 0; i < scene->rootCount(); ++i) scene->root(i).expireTree();
    scene.reset();
    sweepSequences();
    compactRunning();
}

void Runtime::processLoad() {
    if (!pendingLoad_) return;
    auto which = std::move(*pendingLoad_);
    pendingLoad_.reset();
    // Only building the scene can fail as bad input; a fault in a wake of the new scene is the
    // game's and passes through.
    std::unique_ptr<Scene> s;
    try {
        std::string name = resolveSceneName(which);
        s = source_ ? source_->build(name) : nullptr;
        if (!s) throw std::runtime_error("no scene list is set up");
    } catch (const std::runtime_error& e) {
        lastLoadError_ = e.what();
        log_.warning(std::string("scene load failed: ") + e.what());
        trace_.event("scene_load_failed", {{"error", e.what()}});
        return;
    }
    loadingAtFrameEnd_ = true;
    installScene(std::move(s));
    loadingAtFrameEnd_ = false;
    lastLoadError_.reset();
}

// ---- objects --------------------------------------------------------------------------------

SceneObject& Runtime::createObject(std::string name) {
    SceneObject& o = scene_->createRoot(std::move(name));
    return o;
}

void Runtime::destroy(SceneObject& o) {
    if (o.destroyQueued_) return;
    o.destroyQueued_ = true;
    pendingDestroy_.emplace_back(&o);
}

void Runtime::processDestroys() {
    // One "destroy" line per destroyed subtree, before anything of the batch goes, so that what
    // their going sets off (a sound that stops) follows them. An object whose ancestor was asked
    // to go as well is in that ancestor's line.
    auto traceBatch = [this](const std::vector<Ref<SceneObject>>& batch) {
        for (auto& ref : batch) {
            SceneObject* o = ref.get();
            if (!o) continue;
            bool withAncestor = false;
            for (SceneObject* p = o->parent_; p && !withAncestor; p = p->parent_) withAncestor = p->destroyQueued_;
            if (!withAncestor) trace_.event("destroy", {{"object", o->path()}});
        }
    };
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        if (trace_.on()) traceBatch(batch);
        for (auto& ref : batch) {
            SceneObject* o = ref.get();
            if (!o) continue;
            deactivateTree(*o);
            o->activeInHierarchy_ = false;
            destroyTree(*o);
            o->expireTree();
            if (o->parent_) o->parent_->detachChild(*o);
            else if (o->scene_) o->scene_->takeRoot(*o);
        }
    }
    sweepSequences();
    compactRunning();
}

void Runtime::keepAcrossLoads(SceneObject& o) {
    SceneObject* root = &o;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<SceneObject> owned = root->scene_ ? root->scene_->takeRoot(*root) : nullptr;
    if (owned) persistent_->adoptRoot(std::move(owned));
}

SceneObject* Runtime::findWithTag(const std::string& tag) const {
    for (Scene* s : {scene_.get(), persistent_.get()})
        if (SceneObject* f = s ? s->findWithTag(tag) : nullptr) return f;
    return nullptr;
}

SceneObject* Runtime::find(const std::string& path) const {
    for (Scene* s : {scene_.get(), persistent_.get()})
        if (SceneObject* f = s ? s->find(path) : nullptr) return f;
    return nullptr;
}

void Runtime::traceActivation(SceneObject& o, bool on) {
    if (trace_.on()) trace_.event(on ? "activate" : "deactivate", {{"object", o.path()}});
}

// ---- lifecycle ------------------------------------------------------------------------------

void Runtime::objectActivated(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
        Component& c = *o.components_[i];
        if (!c.woken_) {
            c.woken_ = true;
            c.wake();
        }
        if (c.enabled_ && !c.running_ && o.activeInHierarchy_) startRunning(c);
    }
}

void Runtime::objectDeactivated(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.running_) stopRunning(c);
        stopSequences(c);
    }
}

void Runtime::componentAttached(Component& c) {
    SceneObject& o = c.object();
    if (!o.activeInHierarchy_) return;
    c.woken_ = true;
    c.wake();
    if (c.enabled_ && !c.running_ && o.activeInHierarchy_) startRunning(c);
}

void Runtime::componentEnabledChanged(Component& c) {
    if (!c.woken_ || !c.object().activeInHierarchy_) return;
    if (c.enabled_ && !c.running_) startRunning(c);
    else if (!c.enabled_ && c.running_) stopRunning(c);
}

void Runtime::startRunning(Component& c) {
    c.running_ = true;
    ++componentStarts_;
    if (!c.listed_) {
        c.listed_ = true;
        running_.push_back({&c, c.liveness()});
        if (c.updates_) updating_.push_back(running_.back());
        if (c.lateUpdates_) lateUpdating_.push_back(running_.back());
    }
    c.enabled();
    queueStart(c);
}

void Runtime::stopRunning(Component& c) {
    // It leaves the list of running components at the end of the frame.
    c.running_ = false;
    runningShrank_ = true;
    c.disabled();
}

void Runtime::compactRunning() {
    if (!runningShrank_) return;
    runningShrank_ = false;
    auto gone = [](const Registered& r) { return !(r.life->alive && r.c->running_); };
    std::erase_if(updating_, gone);
    std::erase_if(lateUpdating_, gone);
    std::erase_if(running_, [&](const Registered& r) {
        if (!gone(r)) return false;
        if (r.life->alive) r.c->listed_ = false;
        return true;
    });
}

void Runtime::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Runtime::runStartPhase() {
    // Components activated by a start() join this same phase.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->running_ && !c->started_) {
            c->started_ = true;
            c->start();
        }
    }
    pendingStart_.clear();
}

template <class F>
void Runtime::forEachRunning(std::vector<Registered>& list, F f) {
    size_t n = list.size(); // components that start running during the loop wait for their start
    for (size_t i = 0; i < n; ++i) {
        Registered& r = list[i];
        if (r.life->alive && r.c->running_ && r.c->started_) f(*r.c);
    }
}

// ---- sequences ------------------------------------------------------------------------------

void Runtime::startSequence(Component& owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return;
    if (!owner.object().activeInHierarchy()) {
        h.destroy();
        log_.warning("sequence not started: " + owner.liveness()->description() + " is inactive");
        return;
    }
    sequences_.push_back(std::make_unique<SeqEntry>(SeqEntry{&owner, owner.liveness(), h}));
    resume(*sequences_.back());
}

void Runtime::resume(SeqEntry& e) {
    e.executing = true;
    e.handle.resume();
    e.executing = false;
    auto& promise = e.handle.promise();
    if (e.handle.done()) e.dead = true;
    if (promise.error) {
        e.dead = true;
        std::exception_ptr err = std::exchange(promise.error, nullptr);
        std::rethrow_exception(err);
    }
}

void Runtime::stopSequences(Component& owner) {
    for (auto& e : sequences_)
        if (e->owner == &owner) e->dead = true;
}

size_t Runtime::sequenceCount() const {
    return size_t(std::count_if(sequences_.begin(), sequences_.end(), [](auto& e) {
        return !e->dead && e->ownerLife->alive;
    }));
}

void Runtime::resumeSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SeqEntry& e = *sequences_[i];
        if (e.dead || e.executing) continue;
        if (!e.ownerLife->alive) {
            e.dead = true;
            continue;
        }
        const WaitCondition& w = e.handle.promise().wait;
        bool ready = true;
        switch (w.kind) {
        case WaitCondition::Kind::None: break;
        case WaitCondition::Kind::GameSeconds: ready = time_.time() + Time::kEpsilon >= w.until; break;
        case WaitCondition::Kind::RealSeconds: ready = time_.realTime() + Time::kEpsilon >= w.until; break;
        case WaitCondition::Kind::Until: ready = w.test(); break;
        }
        if (ready && !e.dead) resume(e);
    }
    sweepSequences();
}

void Runtime::sweepSequences() {
    std::erase_if(sequences_, [](const std::unique_ptr<SeqEntry>& e) {
        if ((!e->dead && e->ownerLife->alive) || e->executing) return false;
        e->handle.destroy();
        return true;
    });
}

// ---- the frame ------------------------------------------------------------------------------

void Runtime::frame(double realDt) {
    // Restores the current runtime and the in-frame mark however the frame ends.
    struct FrameScope {
        Runtime& rt;
        Runtime* outer;
        explicit FrameScope(Runtime& r) : rt(r), outer(current_) {
            current_ = &rt;
            rt.inFrame_ = true;
        }
        ~FrameScope() {
            rt.inFrame_ = false;
            rt.loadingAtFrameEnd_ = false;
            current_ = outer ? outer : &rt;
        }
    } scope(*this);
    time_.advance(realDt);

    // 1. Input and work handed over from other threads.
    mainQueue_.drain();
    runStartPhase();

    // 2. Physics in fixed steps of game time.
    accumulator_ += time_.deltaTime();
    int steps = 0;
    while (accumulator_ + Time::kEpsilon >= config_.fixedStep && steps < config_.maxStepsPerFrame) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->fixedStep(config_.fixedStep);
        accumulator_ -= config_.fixedStep;
        ++steps;
    }
    if (steps == config_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, config_.fixedStep);
    if (accumulator_ < 0) accumulator_ = 0;

    // 3. UI clicks, then the frame work of every running component.
    auto clicks = std::move(clicks_);
    clicks_.clear();
    for (auto& c : clicks) c();
    runStartPhase();
    forEachRunning(updating_, [](Component& c) { c.update(); });

    // 4. Sequences whose wait is over.
    resumeSequences();

    // 5. Late frame work.
    forEachRunning(lateUpdating_, [](Component& c) { c.lateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->frameEnd();

    // 6. End of frame.
    input_.endFrame();
    processDestroys();
    processLoad();
    commitStore();
}

} // namespace rt
