/*
 * Turns scene names, file paths or JSON text into built scenes, with the scene list deciding which
 * names and build indexes exist. The list is read on first need and kept; `build` insists that a
 * name is in it, while the file and text routes only look up an index. All routes end in
 * `SceneLoader::load`, and a file that cannot be read surfaces as the same `SceneLoadError` as bad
 * content.
 */
#include "platform/scene/SceneFiles.h"

#include <filesystem>

#include "platform/core/WholeFile.h"
#include "platform/scene/SceneLoader.h"

namespace rt {

namespace {

constexpr const char* kListLabel = "scenes/scenes.json";

// `listedIndex` catches only `SceneLoadError`, so a read failure must be converted here or it
// would escape the tools' fallback to -1.
std::string readText(const std::string& path, const std::string& label) {
    try {
        return WholeFile::read(path, WholeFile::kSceneLimit);
    } catch (const WholeFileError& e) {
        throw SceneLoadError(label + ": " + e.what());
    }
}

} // namespace

SceneFiles::SceneFiles(std::string root, const TypeRegistry& registry) : root_(std::move(root)), registry_(registry) {}

std::string SceneFiles::defaultRoot() { return BUSGAME_SOURCE_ROOT; }

// The test for ".." looks anywhere in the name, so "a..b" is refused as well as "..".
bool SceneFiles::isValidSceneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

void SceneFiles::loadList() {
    // `readList` fills a local vector, so a throw leaves `names_` untouched. Success replaces it,
    // ending references to the old elements.
    names_ = readList();
    listLoaded_ = true;
}

const std::vector<std::string>& SceneFiles::names() const {
    if (!listLoaded_) {
        // If this throws, `listLoaded_` stays false and the next call tries the file again.
        names_ = readList();
        listLoaded_ = true;
    }
    return names_;
}

std::vector<std::string> SceneFiles::readList() const {
    std::string path = (std::filesystem::path(root_) / kListLabel).string();
    nlohmann::json doc = SceneLoader::parseJson(readText(path, kListLabel), kListLabel);
    // Throws each time it is called, so the checks below may rely on the ones before them having
    // passed.
    auto fail = [](const std::string& m) { throw SceneLoadError(std::string(kListLabel) + ": " + m); };
    if (!doc.is_object()) fail("expected {\"scenes\": [\"Name\", ...]}");
    for (auto& [key, value] : doc.items())
        if (key != "scenes") fail("unknown key '" + key + "' (allowed: scenes)");
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) fail("expected {\"scenes\": [\"Name\", ...]}");
    const nlohmann::json& list = doc["scenes"];
    if (list.empty()) fail("the scene list is empty; the game starts at position 0");

    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "scenes[" + std::to_string(i) + "]: ";
        if (!list[i].is_string()) fail(at + "expected a scene name");
        std::string name = list[i].get<std::string>();
        if (!isValidSceneName(name)) fail(at + "'" + name + "' is not a scene name (empty, or has '/', '\\' or '..')");
        // Names must be unique because `indexOf` stops at the first match: ["A", "B", "A"] fails
        // at scenes[2], naming position 0.
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == name) fail(at + "'" + name + "' is listed twice (also at position " + std::to_string(k) + ")");
        names.push_back(name);
    }
    return names;
}

std::string SceneFiles::sceneName(int index) const {
    const auto& n = names();
    // An empty result cannot be mistaken for a listed scene, as the list refuses empty names.
    return index >= 0 && index < int(n.size()) ? n[size_t(index)] : std::string();
}

int SceneFiles::indexOf(const std::string& name) const {
    const auto& n = names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}

int SceneFiles::listedIndex(const std::string& name) const {
    try {
        return indexOf(name);
    } catch (const SceneLoadError&) {
        return -1;
    }
}

std::unique_ptr<Scene> SceneFiles::build(const std::string& name) {
    // Uses `indexOf`, not `listedIndex`, so an unreadable list reports its own reason instead of
    // "no scene named".
    if (indexOf(name) < 0) throw SceneLoadError(std::string(kListLabel) + ": no scene named '" + name + "' in the list");
    std::string label = "scenes/" + name + ".json";
    return buildFile((std::filesystem::path(root_) / label).string(), label, name);
}

std::unique_ptr<Scene> SceneFiles::buildFromFile(const std::string& path) const {
    return buildFile(path, path, std::filesystem::path(path).stem().string());
}

std::unique_ptr<Scene> SceneFiles::buildFromText(const std::string& json, const std::string& label) const {
    // Only the stem counts: "tmp/Town.json" gives "Town".
    std::string name = std::filesystem::path(label).stem().string();
    return SceneLoader(registry_, root_).load(json, label, name, listedIndex(name));
}

std::unique_ptr<Scene> SceneFiles::buildFile(const std::string& path, const std::string& label,
                                             const std::string& name) const {
    return SceneLoader(registry_, root_).load(readText(path, label), label, name, listedIndex(name));
}

} // namespace rt
