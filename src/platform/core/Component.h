#pragma once
#include <string>
#include <type_traits>

#include "platform/core/Contact.h"
#include "platform/core/Fwd.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace rt {

// Base of every behaviour on a scene object. The runtime calls, in this order of a life:
//   wake()       once, the first time the object is active in the hierarchy
//   enabled()    each time the component starts running (object active and component enabled)
//   start()      once, before the first update()
//   update(), lateUpdate()   every frame while running
//   disabled()   each time it stops running
//   destroyed()  once, when the object is removed
// and the contact reports while running.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    // The registered type name (or the C++ name for unregistered test components).
    std::string typeName() const;

    // Unlike deactivating the object, disabling a component leaves its sequences running.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Object active in the hierarchy, component enabled and woken.
    bool running() const { return running_; }
    bool started() const { return started_; }

    // Runs the sequence at once up to its first wait; it then resumes in the frame's sequence
    // phase until it ends, or dies when this component's object is deactivated or destroyed.
    void startSequence(Sequence s);
    void stopAllSequences();

    virtual void wake() {}
    virtual void enabled() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void disabled() {}
    virtual void destroyed() {}

    virtual void triggerEntered(const Contact&) {}
    virtual void triggerStayed(const Contact&) {}
    virtual void triggerLeft(const Contact&) {}
    virtual void collisionBegan(const Contact&) {}
    virtual void collisionEnded(const Contact&) {}

private:
    friend class SceneObject;
    friend class Runtime;

    // typeName(), kept for the life of the process (what a component's description points at).
    const std::string& typeNameKept() const;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool running_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false; // in the runtime's list of running components
    // Whether the type has an update() / lateUpdate() of its own: the frame loop calls only
    // those (SceneObject::addComponent sets them from the type).
    bool updates_ = true;
    bool lateUpdates_ = true;
};

// Whether component type T, or a base between it and Component, overrides update() or
// lateUpdate(). An override that cannot be named from here (private) counts as one.
template <class T>
constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; }) return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else return true;
}
template <class T>
constexpr bool overridesLateUpdate() {
    if constexpr (requires { &T::lateUpdate; }) return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    else return true;
}

} // namespace rt
