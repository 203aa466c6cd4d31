/*
 * Turns GLFW key codes into the names that the rest of the input code compares as strings, and
 * compares such names regardless of case. Both functions are stateless.
 */
#include "platform/render/window/KeyNames.h"

#include <GLFW/glfw3.h>

#include <cctype>

namespace rt {

std::string KeyNames::fromGlfw(int key) {
    // Letters, digits and function keys have consecutive codes in GLFW, so the distance from the
    // first one gives the name.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, char('A' + (key - GLFW_KEY_A)));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return std::string(1, char('0' + (key - GLFW_KEY_0)));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) {
        // Appended rather than "F" + ...: GCC 12 warns wrongly of an overlapping copy there.
        std::string name = "F";
        // F11 lies 10 after F1, so 1 + 10 gives "F11".
        name += std::to_string(1 + key - GLFW_KEY_F1);
        return name;
    }
    switch (key) {
    case GLFW_KEY_SPACE: return "Space";
    case GLFW_KEY_ESCAPE: return "Escape";
    // Keys that exist twice share one name, so either of them works.
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return "Enter";
    case GLFW_KEY_TAB: return "Tab";
    case GLFW_KEY_BACKSPACE: return "Backspace";
    case GLFW_KEY_UP: return "Up";
    case GLFW_KEY_DOWN: return "Down";
    case GLFW_KEY_LEFT: return "Left";
    case GLFW_KEY_RIGHT: return "Right";
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return "Shift";
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return "Control";
    default: return "";
    }
}

bool KeyNames::same(const std::string& a, const std::string& b) {
    // Equal lengths let one index serve both strings below.
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace rt
