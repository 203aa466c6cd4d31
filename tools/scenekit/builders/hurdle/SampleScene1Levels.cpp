// One level of the hurdle course: its road, start point, hurdle rows, ramps, finish with the
// celebration, the rival with its race end, and the driving line the headless autopilot follows.
#include "SampleScene1Builder.h"

#include <cmath>
#include <stdexcept>

#include "kit/BusRig.h"
#include "kit/DrivingLine.h"
#include "kit/KitMath.h"
#include "kit/ModelPieces.h"
#include "kit/SeededRandom.h"
#include "kit/Shapes.h"
#include "kit/WorldEdge.h"

namespace scenekit::hurdle {
namespace {

constexpr double kStartAt = 12;       // the bus's front door; its rear is then just past 0
constexpr double kFinishBeforeEnd = 30;
constexpr double kRoadWidth = 11;
constexpr double kRivalLane = -12;    // the rival's lane, left of the centre line
constexpr double kRivalBehind = 40;   // the rival starts this far behind the course's start
constexpr double kEdgeMargin = 60;    // the hedge round the course from its road
constexpr double kLineSpacing = 2;
constexpr double kGateClearOfBends = 25;
constexpr double kBusHalfWidth = 1.3;
constexpr double kLineMargin = 0.6;   // what the autopilot may stray from its line, at most
constexpr V3 kBarrier{1.4, 1.0, 0.3}; // across, up, along the course
constexpr V3 kPylon{0.6, 1.1, 0.6};

V3 ground(P2 p, double y) { return {p.x, y, p.z}; }

} // namespace

// Builds level n under an inactive root. levels_ and pars_ each gain one entry per call, so
// calling in index order keeps both lists in step with the level numbers. Hurdles and driving line
// both take their weave from lineOffset(), and checkClearance() compares the two; a bad level
// throws and stops the build.
void SampleScene1Builder::level(size_t n) {
    const LevelSpec& l = spec_.levels[n];
    CourseCurve c(l.corners, l.radius);
    Id lv = w_.root("Level" + std::to_string(n));
    w_.inactive(lv);
    levels_.push_back(lv);

    road(lv, c, 0, kRoadWidth, "Road");
    Pose start = c.at(kStartAt);
    Id sp = w_.child(lv, "StartPoint");
    w_.tag(sp, "StartingPoint").position(sp, ground(start.at, kBusFloor)).rotation(sp, {0, start.yaw, 0});
    // Centred at 0.05 and 0.02 thick, the line fills 0.04 to 0.06 and so rests on the road, whose
    // top is at 0.04.
    box(w_, lv, "StartLine", ground(c.at(kStartAt + 1).at, 0.05), {kRoadWidth, 0.02, 0.8}, "FinishLine",
        start.yaw);

    std::vector<Hurdle> hs = hurdles(c, l);
    Id group = w_.child(lv, "Hurdles");
    for (size_t i = 0; i < hs.size(); ++i) {
        // Width tells the two kinds apart: kBarrier is 1.4 across, kPylon 0.6. Keep them on either
        // side of 1, or the model and mass chosen here go wrong.
        bool barrier = hs[i].size.x > 1;
        Id h = modelPiece(w_, group, "Hurdle" + std::to_string(i), ground(hs[i].at, hs[i].size.y / 2),
                          barrier ? "hurdle_barrier" : "hurdle_pylon", barrier ? "Hurdle" : "Pylon");
        w_.rotation(h, {0, hs[i].yaw, 0});
        solid(w_, h, hs[i].size, "Hurdle");
        // Light enough for the bus to knock aside: a hit costs a hit, not the whole run.
        w_.add(h, "RigidBody", {{"mass", barrier ? 40 : 15}});
    }
    ramps(lv, c, l);
    double finishAt = c.length() - kFinishBeforeEnd;
    pars_.push_back(finish(lv, c, finishAt, n));
    if (l.rivalKmh) rival(lv, c, l, finishAt);

    std::vector<V3> line = drivingLine(c, l);
    checkClearance(n, hs, line);
    DrivingLineSpec autopilot;
    autopilot.points = line;
    autopilot.cruiseKmh = int(l.cruiseKmh);
    autopilot.cornerKmh = int(l.cornerKmh);
    scenekit::drivingLine(w_, lv, autopilot);

    // The course's edge: a hedge round the road, its ramps and the rival's lane.
    std::vector<P2> course;
    // Starts 60 m before the course, 20 m behind the rival's start, relying on the line going
    // straight on there. The end is added separately because the 10 m steps stop short of it.
    for (double s = -kRivalBehind - 20; s < c.length(); s += 10) course.push_back(c.at(s).at);
    course.push_back(c.at(c.length()).at);
    worldEdge(w_, lv, edgeAround(course, kEdgeMargin));
}

void SampleScene1Builder::road(Id parent, const CourseCurve& c, double lateral, double width,
                               const std::string& name) {
    // Straights are one piece each; bends a piece every two metres.
    Id group = w_.child(parent, name);
    int k = 0;
    auto piece = [&](double s0, double s1, double extra) {
        Pose m = c.at((s0 + s1) / 2);
        Json r = renderer("box", {width, 0.04, s1 - s0 + extra}, "Road");
        r["castShadows"] = false;
        Id id = w_.child(group, "Piece" + std::to_string(k++));
        w_.position(id, ground(m.side(lateral), 0.02)).rotation(id, {0, m.yaw, 0});
        w_.add(id, "Renderer", r);
    };
    // The centre road starts at -2; a road with a lateral offset is the rival's and starts at -42,
    // under the car waiting at -40.
    double s = -kRivalBehind * (lateral != 0 ? 1.0 : 0.0) - 2, end = c.length() + 10;
    while (s < end) {
        double next = s + 2;
        // A step with either end in a bend stays 2 m long. Otherwise the piece grows 2 m at a time
        // until the next step would end in a bend or the road is done.
        if (c.distanceToBend(s) > 0 && c.distanceToBend(next) > 0) {
            while (next < end && c.distanceToBend(next + 2) > 0) next += 2;
            piece(s, std::min(next, end), 0.1);
        } else {
            // The 1.4 m of overlap fills the wedges that open on the outside of a bend. With
            // radius 25, the rival lane's far edge is 14 m out, where 2 m of centre line spread to
            // 2 * 39 / 25 = 3.12 m, within the 3.4 m piece.
            piece(s, next, 1.4);
        }
        s = next;
    }
}

// Sideways shift of the driving line at s, positive to the right: half a sine wave per `every`
// metres of a slalom, alternating sides. From 100 with every 20 and sway 3, it is 3 at 110, 0 at
// 120 and -3 at 130. The line is back at the centre at `to` only if the row's length is a whole
// multiple of `every`. Where slaloms overlap, the first listed wins.
double SampleScene1Builder::lineOffset(const LevelSpec& l, double s) const {
    for (const HurdleRow& r : l.hurdles)
        if (r.pattern == "slalom" && s > r.from && s < r.to) return r.sway * std::sin(kPi * (s - r.from) / r.every);
    return 0;
}

std::vector<SampleScene1Builder::Hurdle> SampleScene1Builder::hurdles(const CourseCurve& c,
                                                                       const LevelSpec& l) const {
    std::vector<Hurdle> out;
    for (const HurdleRow& r : l.hurdles) {
        if (r.pattern == "slalom") {
            // At each swing's apex, a pylon on its inside: the line passes it `gap` to the side.
            for (double s = r.from + r.every / 2; s < r.to; s += r.every) {
                // At an apex d is the full sway to one side. With sway 3 and gap 3.4, d = 3 puts
                // the pylon at -0.4 and d = -3 puts it at 0.4.
                double d = lineOffset(l, s);
                double side = d >= 0 ? 1 : -1;
                Pose p = c.at(s);
                out.push_back({p.side(d - side * r.gap), p.yaw, kPylon});
            }
            continue;
        }
        for (double s = r.from; s <= r.to + 1e-9; s += r.every) {
            if (r.pattern == "gate" && c.distanceToBend(s) < kGateClearOfBends)
                throw std::runtime_error("a gate at " + std::to_string(s) + " m stands too near a bend");
            Pose p = c.at(s);
            for (double side : {-1.0, 1.0}) out.push_back({p.side(side * r.gap), p.yaw, kBarrier});
        }
    }
    return out;
}

void SampleScene1Builder::ramps(Id parent, const CourseCurve& c, const LevelSpec& l) {
    if (l.ramps.empty()) return;
    Id group = w_.child(parent, "Ramps");
    int k = 0;
    // A height of 0.6 at 6 degrees gives a run of 5.71 m on the ground and a slab of 5.74 m along
    // the slope, so with a flat top of 8 the ramp covers about 19.4 m.
    for (const RampSpec& r : l.ramps) {
        // Up, top and down: solid slabs the wheels roll over, one piece each.
        double rad = r.slope * kPi / 180, run = r.height / std::tan(rad), slab = r.height / std::sin(rad);
        Pose mid = c.at(r.at);
        double t = 0.4; // slab thickness
        struct Slab {
            double along, y, pitch, length;
        };
        // A tilted slab measures t / cos(rad) vertically, so lowering its centre by half of that
        // puts the middle of its upper face at half the height. The extra 0.3 m runs the sloped
        // slabs past both ends to close the joints.
        const Slab slabs[] = {
            {-(r.top / 2 + run / 2), r.height / 2 - t / 2 / std::cos(rad), -r.slope, slab + 0.3},
            {0, r.height - t / 2, 0, r.top},
            {r.top / 2 + run / 2, r.height / 2 - t / 2 / std::cos(rad), r.slope, slab + 0.3},
        };
        for (const Slab& s : slabs) {
            Pose p = c.at(r.at + s.along);
            V3 size{kRoadWidth, t, s.length};
            Id id = w_.child(group, "Slab" + std::to_string(k++));
            // All three slabs take the yaw at the ramp's middle, which suits their positions only
            // when the whole ramp lies on a straight.
            w_.position(id, ground(p.at, s.y)).rotation(id, {s.pitch, mid.yaw, 0});
            w_.add(id, "Renderer", renderer("box", size, "Warning"));
            solid(w_, id, size);
        }
    }
}

SampleScene1Builder::Id SampleScene1Builder::finish(Id parent, const CourseCurve& c, double at, size_t n) {
    Pose f = c.at(at);
    Id finishVolume = trigger(w_, parent, "Finish", "Finish", ground(f.at, 2), f.yaw, {kRoadWidth, 4, 3});
    w_.add(finishVolume, "Waymark", {{"label", "Finish"}});
    Id arch = w_.child(parent, "FinishArch");
    for (double side : {-1.0, 1.0}) {
        const char* post = side < 0 ? "PostLeft" : "PostRight";
        modelBox(w_, arch, post, ground(f.side(side * (kRoadWidth / 2 + 0.8)), 2.75), {0.4, 5.5, 0.4}, "arch", post,
                 Json(), f.yaw);
    }
    modelBox(w_, arch, "Banner", ground(f.at, 5.2), {kRoadWidth + 2, 0.9, 0.2}, "arch", "Banner",
             Json::array({"FinishLine"}), f.yaw);
    box(w_, parent, "FinishLine", ground(f.at, 0.05), {kRoadWidth, 0.02, 1.2}, "FinishLine", f.yaw);

    // The celebration: confetti hanging over the finish and the stretch the bus stops in.
    Id par = w_.child(parent, "Celebration");
    w_.inactive(par);
    const char* colours[] = {"ConfettiRed", "ConfettiYellow", "ConfettiBlue", "ConfettiGreen", "ConfettiPink"};
    // Seeding by level gives each level its own confetti, the same on every build. The draws share
    // one sequence, so adding, dropping or reordering one changes the bits after it.
    SeededRandom rnd(9100 + n);
    for (int i = 0; i < 40; ++i) {
        double along = rnd.range(-14, 10), across = rnd.range(-7, 7), y = rnd.range(1.5, 7.5);
        Pose p = c.at(at + along);
        // Drawn one per statement: the order of a call's arguments is the compiler's choice.
        const double yaw = p.yaw + rnd.range(0, 90);
        const char* colour = colours[rnd.pick(5)];
        Id bit = box(w_, par, "Confetti" + std::to_string(i), ground(p.side(across), y), {0.35, 0.35, 0.08}, colour, yaw);
        // Braces evaluate left to right, unlike call arguments, so these three draws keep their
        // order.
        w_.rotation(bit, {rnd.range(0, 60), p.yaw + rnd.range(0, 90), rnd.range(0, 60)});
    }
    return par;
}

void SampleScene1Builder::rival(Id parent, const CourseCurve& c, const LevelSpec& l, double finishAt) {
    road(parent, c, kRivalLane, 4, "RivalRoad");
    Id group = w_.child(parent, "RivalPath");
    std::vector<Id> points;
    double end = c.length() - 5;
    // The last point lies within 10 m of `end`, so the path runs at least 15 m past the finish,
    // which is 30 m before the course's end.
    for (double s = -kRivalBehind; s < end + 1e-9; s += 10) {
        Id p = w_.child(group, std::string("P").append(std::to_string(points.size())));
        w_.position(p, ground(c.at(s).side(kRivalLane), 0.8));
        points.push_back(p);
    }
    Pose start = c.at(-kRivalBehind);
    Id car = w_.child(parent, "Rival");
    w_.tag(car, "FinishRace").position(car, ground(start.side(kRivalLane), 0.8)).rotation(car, {0, start.yaw, 0});
    w_.add(car, "RigidBody", {{"mass", 1800}, {"isKinematic", true}});
    w_.add(car, "Collider", {{"shape", "box"}, {"size", vec({2.0, 1.6, 4.8})}, {"center", vec({0, 0.2, 0})}});
    // Needs rivalKmh to be set, which level() checks before calling. The speed goes from km/h to
    // m/s: 36 becomes 10.
    w_.add(car, "SplineFollower", {{"points", w_.paths(points)}, {"closed", false}, {"speed", *l.rivalKmh / 3.6}});
    modelPiece(w_, car, "Body", {}, "van", "", Json::array({"CarTeal"}));
    // Whoever reaches this first wins the race: the rival's arrival fails the level.
    Pose f = c.at(finishAt);
    // Spans 9 to 15 m left of the centre line, clear of the main road's edge at 5.5 m, so a bus on
    // its own road does not touch it.
    Id end2 = trigger(w_, parent, "RaceEnd", "", ground(f.side(kRivalLane), 2), f.yaw, {6, 4, 3});
    w_.add(end2, "CCCClollll", Json::object());
    box(w_, parent, "RaceEndLine", ground(f.side(kRivalLane), 0.05), {4, 0.02, 1.2}, "FinishLine", f.yaw);
}

std::vector<V3> SampleScene1Builder::drivingLine(const CourseCurve& c, const LevelSpec& l) const {
    std::vector<V3> out;
    // Begins at the bus's start point, so a hurdle standing before that is measured against the
    // line's first point.
    for (double s = kStartAt; s <= c.length() + 1e-9; s += kLineSpacing) {
        Pose p = c.at(s);
        out.push_back(ground(p.side(lineOffset(l, s)), 0));
    }
    return out;
}

void SampleScene1Builder::checkClearance(size_t n, const std::vector<Hurdle>& hs, const std::vector<V3>& line) {
    for (size_t i = 0; i < hs.size(); ++i) {
        double best = 1e9;
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            P2 a{line[k].x, line[k].z}, b{line[k + 1].x, line[k + 1].z}, ab = b - a, ap = hs[i].at - a;
            // u is how far along the segment the closest point lies; clamping it to 0..1 keeps
            // that point between the segment's ends.
            double u = std::clamp((ap.x * ab.x + ap.z * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.0, 1.0);
            best = std::min(best, (hs[i].at - (a + ab * u)).length());
        }
        // Half the longer side counts as the hurdle's radius. A barrier reaches 0.7 m, so its
        // centre must be 2.6 m from the line, which the default gap of 3.4 meets on a straight; a
        // pylon needs 2.2 m.
        double reach = std::max(hs[i].size.x, hs[i].size.z) / 2;
        if (best - reach < kBusHalfWidth + kLineMargin)
            throw std::runtime_error("level " + std::to_string(n) + ": hurdle " + std::to_string(i) + " stands " +
                                     std::to_string(best) + " m from the driving line");
    }
}

} // namespace scenekit::hurdle
