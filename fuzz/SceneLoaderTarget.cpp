// Scene files are authored by hand and by tools, and a bad one must give one clear message,
// never a crash or a half-loaded scene.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/GameTypes.h"
#include "fuzz/FuzzTargets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace fuzz {

namespace {

constexpr const char* kLabel = "scenes/Fuzz.json";

const rt::TypeRegistry& gameTypes() {
    static const rt::TypeRegistry registry = [] {
        rt::TypeRegistry r;
        registerAllTypes(r);
        return r;
    }();
    return registry;
}

// ---- open findings (docs/fuzzing.md); remove a check when its fix lands --------------------

// Arrays or objects nested this deep overflow the stack where the loader quotes a value in its
// message (the "format" value, an unknown rigid-body constraint): nlohmann's dump() recurses.
constexpr int kKnownDepth = 1000;
// A number this large is a double to nlohmann (with a fraction or an exponent, or past the
// range of uint64), and an int field then casts it to long long to see whether it is whole:
// undefined behaviour from about 9.2e18 up.
constexpr double kKnownWholeLimit = 9.2e18;

// One pass over the text outside strings: how deep it nests, and whether a number is too large
// for a long long.
bool reachesOpenFinding(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kKnownDepth) return true;
        } else if (c == ']' || c == '}') --depth;
        else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = text.find_first_not_of("+-0123456789.eE", i);
            std::string number(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            if (std::fabs(std::strtod(number.c_str(), nullptr)) >= kKnownWholeLimit) return true;
            i += number.size() - 1;
        }
    }
    return false;
}

} // namespace

Outcome loadScene(std::string_view input) {
    if (reachesOpenFinding(input)) return Outcome::Known;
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
