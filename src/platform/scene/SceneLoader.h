#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

// Turns the text of one scene file into a detached Scene, validating everything on the way:
//
//   1 parse the whole JSON (duplicate keys are errors)
//   2 the scene's assets: materials, clips (their length from the WAV header), pictures, sky
//   3 every object with its name, tag, active flag and transform
//   4 every component (the registry's addTo), so references can point anywhere
//   5 every field value, read by the registry's codecs through this loader's FieldResolver
//
// The first error throws SceneLoadError with one message naming the file, the object path,
// the component and the field; the half-built scene is dropped with the exception. A large text
// is parsed ahead on a second thread (ParseAhead) while steps 3 and 4 take its root objects as
// they come; 2 and 5 follow the parse, and the scene is the one the steps in order give.
class SceneLoader {
public:
    // `root` holds assets/; asset files are named relative to root/assets.
    SceneLoader(const TypeRegistry& registry, std::string root);

    // `label` names the file in messages ("scenes/Foo.json").
    std::unique_ptr<Scene> load(const std::string& text, const std::string& label, const std::string& sceneName,
                                int buildIndex = -1) const;

    // Strict JSON: a syntax error gives line and column, a key given twice in one object is an
    // error. Throws SceneLoadError prefixed with `label`.
    static nlohmann::json parseJson(const std::string& text, const std::string& label);

    // A relative path that stays inside its folder: not empty, not absolute, no "..", no
    // backslashes, no empty parts.
    static bool isContainedPath(const std::string& path);

private:
    const TypeRegistry& registry_;
    std::string root_;
};

} // namespace rt
