#pragma once

namespace rt {

// A UI rectangle in reference pixels of a 1280 x 720 screen, origin at the top left. The
// window scales the reference screen uniformly to fit and centres it.
struct Rect {
    float x = 0, y = 0, w = 100, h = 40;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

} // namespace rt
