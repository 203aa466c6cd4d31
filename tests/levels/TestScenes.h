#pragma once
// A scene list built in code, so tests can reload scenes by name and by build index.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoadError.h"

class TestScenes : public rt::SceneSource {
public:
    using Builder = std::function<void(rt::Scene&)>;

    // Appends a scene; its position in the list is its build index.
    void add(std::string name, Builder build) { list_.emplace_back(std::move(name), std::move(build)); }

    std::unique_ptr<rt::Scene> build(const std::string& name) override {
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].first == name) {
                auto scene = std::make_unique<rt::Scene>(name);
                scene->setBuildIndex(int(i));
                list_[i].second(*scene);
                return scene;
            }
        throw rt::SceneLoadError("no scene named " + name);
    }
    int sceneCount() const override { return int(list_.size()); }
    std::string sceneName(int index) const override {
        return index >= 0 && index < int(list_.size()) ? list_[size_t(index)].first : "";
    }

private:
    std::vector<std::pair<std::string, Builder>> list_;
};
