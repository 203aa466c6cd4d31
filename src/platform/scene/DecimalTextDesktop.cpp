// The desktop's decimal reader: std::from_chars, correctly rounded as strtod is.
#include "platform/scene/DecimalText.h"

#include <charconv>
#include <system_error>

namespace rt {

bool DecimalText::read(const char* first, const char* last, double& out) {
    double d = 0;
    auto [end, error] = std::from_chars(first, last, d);
    // Out of range (an overflow, or an underflow strtod rounds to a tiny value) is strtod's.
    if (error != std::errc() || end != last) return false;
    out = d;
    return true;
}

} // namespace rt
