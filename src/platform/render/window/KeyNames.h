#pragma once
#include <string>

namespace rt {

// The names keys have in RawInput and in a Button's `key` field.
class KeyNames {
public:
    // The name of a GLFW key code ("A", "7", "Escape", "Up", "F1", ...), "" for keys the game
    // does not name.
    static std::string fromGlfw(int key);
    // Key names compare without regard to case: "escape" in a scene file is "Escape".
    static bool same(const std::string& a, const std::string& b);
};

} // namespace rt
