// Scene files are authored by hand and by tools, and a bad one must give one clear message,
// never a crash or a half-loaded scene.
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace fuzz {

namespace {

constexpr const char* kLabel = "scenes/Fuzz.json";

} // namespace

Outcome loadScene(std::string_view input) {
    rt::SceneLoader loader(gameTypes(), BUSGAME_SOURCE_ROOT);
    try {
        loader.load(std::string(input), kLabel, "Fuzz");
    } catch (const rt::SceneLoadError& e) {
        std::string message = e.what();
        require(message.rfind(std::string(kLabel) + ": ", 0) == 0, "a scene load error starts with the file's name");
    }
    return Outcome::Checked;
}

} // namespace fuzz
