#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rt {

// An object of a scene: name, tag, own active flag, parent, ordered children, transform and
// components. It owns its children and its components; its scene owns the roots.
class SceneObject : public Object {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    // "Parent/Child/Grandchild" from the scene root.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_.at(i); }
    SceneObject* findChild(const std::string& name) const;
    // Creates a child at the end of the child list, active, with an identity local transform.
    SceneObject& addChild(std::string name);
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->updates_ = overridesUpdate<T>();
        c->lateUpdates_ = overridesLateUpdate<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // This object and every descendant, depth-first, active or not.
    void forEachInTree(const std::function<void(SceneObject&)>& f);

    size_t componentCount() const { return components_.size(); }
    Component& component(size_t i) const { return *components_.at(i); }

private:
    friend class Scene;
    friend class Runtime;

    void attach(std::unique_ptr<Component> c);
    void expireTree();
    void refreshHierarchy(bool parentActive);
    void setScene(Scene* s);
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace rt
