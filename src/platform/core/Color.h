/*
 * Holds four float channels, opaque white by default, compared exactly.
 */
#pragma once

namespace rt {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace rt
