/*
 * Keeps a tree of scene objects, each owning its children and components, and works out which of
 * them are active. A flag change runs from setActive down through refreshHierarchy. The runtime
 * hears of activations and new components only while the scene is installed; in a detached scene
 * just the stored state changes.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/internal/RuntimeInternal.h"
#include "platform/core/Scene.h"

namespace rt {

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {
    describeAs("object", name_);
}

SceneObject::~SceneObject() {
    // Child destructors run this again on their own subtrees, so expire() must tolerate repeated
    // calls.
    expireTree();
    components_.clear();
    children_.clear();
}

void SceneObject::expireTree() {
    // The whole subtree is gone for every handle before any part of it is freed.
    expire();
    for (auto& c : components_) c->expire();
    for (auto& ch : children_) ch->expireTree();
}

void SceneObject::setName(std::string n) {
    name_ = std::move(n);
    describeAs("object", name_);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::forEachInTree(const std::function<void(SceneObject&)>& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(f);
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

SceneObject& SceneObject::addChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name), scene_);
    child->parent_ = this;
    // Under an inactive parent the child starts inactive, but its own flag stays true, so it wakes
    // with the parent.
    child->activeInHierarchy_ = activeInHierarchy_;
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    bool installed = scene_ && scene_->installed();
    if (installed) RuntimeInternal::traceActivation(*scene_->runtime(), *this, on);
    // With an inactive parent, setActive(true) stores the flag but passes false here, so nothing
    // activates yet.
    refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through this value, so an unchanged result ends the
    // walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Runtime* rt = scene_ && scene_->installed() ? scene_->runtime() : nullptr;
    // Parents are activated before their children and deactivated after them.
    if (rt && now) RuntimeInternal::objectActivated(*rt, *this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy(activeInHierarchy_);
    if (rt && !now) RuntimeInternal::objectDeactivated(*rt, *this);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    // Its name as the component's messages give it: the object's name now, even if it is renamed.
    c->describeAsComponent(c->typeNameKept(), name_);
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Comes last, so the runtime sees a component that already has its owner and its place in the
    // list.
    if (scene_ && scene_->installed()) RuntimeInternal::componentAttached(*scene_->runtime(), ref);
}

void SceneObject::setScene(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->setScene(s);
}

// Searches direct children only, null if absent; the detached subtree keeps its scene pointer and
// active flags.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

} // namespace rt
