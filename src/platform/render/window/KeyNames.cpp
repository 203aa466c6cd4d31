/*
 * Compares key names byte by byte without regard to case; the unsigned char casts keep tolower
 * defined for negative chars.
 */
#include "platform/render/window/KeyNames.h"

#include <cctype>

namespace rt {

bool KeyNames::same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace rt
