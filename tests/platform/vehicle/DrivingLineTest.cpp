#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/vehicle/DrivingLine.h"

using namespace rt;

namespace {

// The lengths as a plain walk along the line, leg by leg.
float walked(const std::vector<Vec3>& p, size_t i, size_t j) {
    float l = 0;
    for (size_t k = i + 1; k <= j && k < p.size(); ++k) l += Vec3::distance(p[k - 1], p[k]);
    return l;
}

} // namespace

// The legs are measured once and kept; every answer must still be the walked length to the
// bit, also after game code edits, adds or removes points.
TEST(DrivingLineTest, LengthsAreTheWalkedLengthsAfterThePointsChange) {
    Runtime rt;
    auto& line = rt.createObject("Line").addComponent<DrivingLine>();
    line.points = {{0, 0, 0}, {0, 0, 3.3f}, {4.1f, 0, 3.3f}, {4.1f, 0.7f, 9.9f}, {-2, 0, 12.5f}};

    struct Span { size_t i, j; };
    // The first span is asked for again last, so that it is the one kept when the points change.
    const Span spans[] = {{1, 3}, {0, 4}, {2, 2}, {3, 1}, {0, 99}, {4, 99}, {7, 9}, {1, 3}};
    // Each span twice: the second answer may be the one kept from the first.
    auto check = [&](const char* when) {
        for (const Span& s : spans)
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(line.lengthBetween(s.i, s.j), walked(line.points, s.i, s.j)) << when << ": " << s.i << " to " << s.j;
    };
    EXPECT_FLOAT_EQ(line.lengthBetween(0, 2), 3.3f + 4.1f);
    check("first");

    line.points[3].x = 40; // an edit in place, inside a span asked for before
    check("a point moved");
    line.points.push_back({-2, 0, 20});
    check("a point added");
    line.points.erase(line.points.begin());
    check("a point removed");
    line.points.clear();
    EXPECT_EQ(line.lengthBetween(0, 3), 0);
}
