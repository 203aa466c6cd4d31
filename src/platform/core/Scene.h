#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Fwd.h"
#include "platform/core/SceneObject.h"

namespace rt {

// One loaded scene: its root objects and the assets its file declared. A scene is built
// detached (by the loader or a test) and becomes live when the runtime installs it.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int i) { buildIndex_ = i; }

    SceneObject& createRoot(std::string name);
    size_t rootCount() const { return roots_.size(); }
    SceneObject& root(size_t i) const { return *roots_.at(i); }

    // "Root/Child/Grandchild"; the first match at each level.
    SceneObject* find(const std::string& path) const;
    // The first object active in the hierarchy with the tag, depth-first in scene order.
    SceneObject* findWithTag(const std::string& tag) const;
    // Depth-first over every object, active or not.
    void forEachObject(const std::function<void(SceneObject&)>& f) const;

    template <class T>
    T& addAsset(std::unique_ptr<T> a) {
        T& ref = *a;
        assets_.push_back(std::move(a));
        return ref;
    }
    Asset* findAsset(const std::string& kind, const std::string& name) const;
    const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

    // The sky material (a media Material), if the scene names one.
    Asset* skyMaterial() const { return sky_; }
    void setSkyMaterial(Asset* m) { sky_ = m; }

    bool installed() const { return runtime_ != nullptr; }
    Runtime* runtime() const { return runtime_; }

private:
    friend class Runtime;
    friend class SceneObject;

    std::unique_ptr<SceneObject> takeRoot(SceneObject& root);
    void adoptRoot(std::unique_ptr<SceneObject> root);

    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<Asset>> assets_;
    Asset* sky_ = nullptr;
    Runtime* runtime_ = nullptr;
};

} // namespace rt
