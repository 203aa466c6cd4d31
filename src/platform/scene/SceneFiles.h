#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

// The scenes of the game on disk: the scene list (scenes/scenes.json, position = build index)
// and the scene files beside it, with the assets under assets/. Building a scene validates the
// whole file first; any error throws SceneLoadError naming file, object path, component and
// field, and nothing of the file is kept. The format is described in docs/scene-format.md.
class SceneFiles : public SceneSource {
public:
    // `root` holds scenes/ and assets/. Nothing is read yet.
    explicit SceneFiles(std::string root, const TypeRegistry& registry = TypeRegistry::global());

    // Reads scenes/scenes.json again; throws SceneLoadError and then keeps the list it had.
    // Every call below that needs the list reads it on first use, and throws SceneLoadError
    // with the reason if it cannot (the runtime reports that like any failed load).
    void loadList();
    const std::vector<std::string>& names() const;

    // The scene must be in the list; it is read from scenes/<name>.json.
    std::unique_ptr<Scene> build(const std::string& name) override;
    int sceneCount() const override { return int(names().size()); }
    std::string sceneName(int index) const override;
    // The position of `name` in the list, or -1.
    int indexOf(const std::string& name) const;

    // Builds from any file path, or from JSON text with `label` as the file name in messages.
    // The scene is named after the file's stem and takes its build index from the list when
    // the name is listed (else -1, also when there is no readable list: these serve tools).
    std::unique_ptr<Scene> buildFromFile(const std::string& path) const;
    std::unique_ptr<Scene> buildFromText(const std::string& json, const std::string& label) const;

    const std::string& root() const { return root_; }
    // The root of the source tree this binary was built from.
    static std::string defaultRoot();

    // A name the list may hold: not empty, no '/', '\' or "..", so it stays inside scenes/.
    static bool isValidSceneName(const std::string& name);

private:
    std::vector<std::string> readList() const;
    int listedIndex(const std::string& name) const;
    std::unique_ptr<Scene> buildFile(const std::string& path, const std::string& label, const std::string& name) const;

    std::string root_;
    const TypeRegistry& registry_;
    mutable std::vector<std::string> names_;
    mutable bool listLoaded_ = false;
};

} // namespace rt
