#pragma once
// The compact description of the hurdle course's scene (hurdle_levels.json): the one bus with
// its three paint variants and, per level, the course's corners, its rows of hurdles, its ramps
// and its rival.
#include <optional>
#include <string>
#include <vector>

#include "CourseCurve.h"
#include "kit/BusRig.h"
#include "kit/SceneWriter.h"

namespace scenekit::hurdle {

inline constexpr int kLevelCount = 10;

// One paint variant: the colours of the six bus parts the variant repaints.
struct PaintSpec {
    std::string name;
    V3 body, door, tyres, decals, front;
};

// A row of hurdles along the course between two distances, one every `every` metres:
//   "flank"   a hurdle on each side of the line, `gap` metres from it (a corridor);
//   "slalom"  the line weaves `sway` metres to either side and a hurdle stands on the inside of
//             each swing, `gap` metres from the line;
//   "gate"    like flank, the gap meant to be narrow (kept off the bends).
struct HurdleRow {
    std::string pattern;
    double from = 0, to = 0, every = 20, gap = 3.4, sway = 0;
};

// A hump across the course: up, a flat top, down.
struct RampSpec {
    double at = 0;          // distance of its middle
    double height = 0.6;
    double slope = 6;       // degrees of each side
    double top = 8;         // metres of flat top
};

struct LevelSpec {
    std::string title;
    std::vector<P2> corners;
    double radius = 25;
    double cruiseKmh = 36, cornerKmh = 18;
    std::vector<HurdleRow> hurdles;
    std::vector<RampSpec> ramps;
    std::optional<double> rivalKmh; // a rival car racing to the finish on its own lane
};

struct HurdleLevels {
    BusSpec bus;
    std::vector<PaintSpec> paints;
    std::vector<LevelSpec> levels;

    // Throws std::runtime_error naming the file and the bad value.
    static HurdleLevels load(const std::string& path);
};

} // namespace scenekit::hurdle
