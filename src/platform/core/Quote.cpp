#include "platform/core/Quote.h"

#include <cstdio>

namespace rt {

std::string clipped(std::string_view s, size_t max) {
    std::string out;
    size_t n = s.size() < max ? s.size() : max;
    out.reserve(n + 16);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else out += char(c);
    }
    if (n < s.size()) {
        out += "... (";
        out += std::to_string(s.size());
        out += " bytes)";
    }
    return out;
}

std::string inQuotes(std::string_view s, size_t max) {
    std::string body = clipped(s, max);
    // The length note goes outside the quotes, so the quoted part is what the input said.
    size_t note = s.size() > max ? body.rfind("... (") : std::string::npos;
    // Appended piece by piece: GCC 12 takes `"'" + std::string` for an overlapping copy and
    // warns (-Wrestrict) where it inlines it.
    std::string out = "'";
    if (note == std::string::npos) {
        out += body;
        out += '\'';
        return out;
    }
    out.append(body, 0, note);
    out += "...'";
    out.append(body, note + 3, std::string::npos);
    return out;
}

} // namespace rt
