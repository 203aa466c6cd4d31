#pragma once
#include <string>

namespace rt {

// The names keys have in RawInput and in a Button's `key` field ("A", "7", "Escape", "Up",
// "F1", ...; each window host names its system's keys so).
class KeyNames {
public:
    // Key names compare without regard to case: "escape" in a scene file is "Escape".
    static bool same(const std::string& a, const std::string& b);
};

} // namespace rt
