#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// A scene file (or the scene list) that could not be loaded; the message names file, object,
// component and field. It is a std::runtime_error, which is how the runtime tells bad input
// from a fault of the game.
class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace rt
