/*
 * Owns a scene's root objects and assets and answers lookups over them by path, by tag, or by kind
 * and name. Walks start at the roots in list order and descend through SceneObject, so the first
 * match wins. Roots enter through createRoot or adoptRoot and leave through takeRoot, which passes
 * ownership to the caller.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace rt {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Implicit member destruction would free assets_ first, because it is declared after roots_.
Scene::~Scene() {
    // Objects die before the assets they may point to.
    roots_.clear();
    assets_.clear();
}

SceneObject& Scene::createRoot(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(std::move(name), this));
    return *roots_.back();
}

SceneObject* Scene::find(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t start = 0;
    SceneObject* cur = nullptr;
    // The bound is inclusive so that a trailing slash still yields a last, empty part: for "A/"
    // the size is 2 and start becomes 2, so a child with an empty name is sought.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        SceneObject* next = nullptr;
        if (!cur) {
            for (auto& r : roots_)
                if (r->name() == part) { next = r.get(); break; }
        } else {
            next = cur->findChild(part);
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

namespace {
SceneObject* findTagIn(SceneObject& o, const std::string& tag) {
    // An inactive object cuts off its whole subtree.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* f = findTagIn(o.child(i), tag)) return f;
    return nullptr;
}
} // namespace

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& r : roots_)
        if (auto* f = findTagIn(*r, tag)) return f;
    return nullptr;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& f) const {
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->forEachInTree(f);
}

Asset* Scene::findAsset(const std::string& kind, const std::string& name) const {
    for (auto& a : assets_)
        if (a->name() == name && kind == a->assetKind()) return a.get();
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::takeRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    // Ownership moves out first, since erase would otherwise destroy the object.
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> root) {
    root->setScene(this);
    roots_.push_back(std::move(root));
}

} // namespace rt
