// The GamePlay scene as the route builder makes it from the committed description.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "builders/route/GamePlayBuilder.h"
#include "builders/route/RouteLevels.h"
#include "kit/BusRig.h"
#include "kit/SightLines.h"

namespace scenekit::route {
namespace {

class GamePlayScene : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scene_ = new Json(GamePlayBuilder(RouteLevels::load(SCENEKIT_ROUTE_DESCRIPTION)).build());
    }
    static void TearDownTestSuite() {
        delete scene_;
        scene_ = nullptr;
    }
    static const Json& scene() { return *scene_; }

private:
    static Json* scene_;
};

Json* GamePlayScene::scene_ = nullptr;

// Every string held anywhere in a component: references to objects are among them.
void collectStrings(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    if (j.is_structured())
        for (const Json& v : j) collectStrings(v, out);
}

void collectReferences(const Json& objects, std::set<std::string>& out) {
    for (const Json& o : objects) {
        if (o.contains("components")) collectStrings(o["components"], out);
        if (o.contains("children")) collectReferences(o["children"], out);
    }
}

// Objects that hold nothing (no components, children or tag) and that no field names are
// left-overs: the game can neither find them nor use them.
void findStrays(const Json& objects, const std::string& parent, const std::set<std::string>& refs,
                std::vector<std::string>& strays) {
    for (const Json& o : objects) {
        std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        bool empty = !o.contains("components") && !o.contains("children") && !o.contains("tag");
        if (empty && !refs.count(path)) strays.push_back(path);
        if (o.contains("children")) findStrays(o["children"], path, refs, strays);
    }
}

TEST_F(GamePlayScene, HoldsNoObjectThatNothingUsesOrFinds) {
    std::set<std::string> refs;
    collectReferences(scene()["objects"], refs);
    std::vector<std::string> strays;
    findStrays(scene()["objects"], "", refs, strays);
    EXPECT_TRUE(strays.empty()) << "first of " << strays.size() << " empty, unreferenced objects: " << strays.front();
}

// ---- the stop cameras' shots ----------------------------------------------------------------
// Read from the scene the way the game plays it: at a level's pick-up marker ("Go", and "Go1" at
// a second stop) the bus's CheckPointManager cuts to its pick camera and its door camera; at the
// drop-off ("Stop", in a level with a "Drop" volume) to the pick camera. The pick camera shows
// the door side of the bus and the pavement from the door step to the passengers (waiting ones
// at a pick-up, the places the seated ones walk to at a drop-off); the door camera the door
// leaf and the step. Everything drawn or solid in the level is in the way when it crosses a
// sight line, except the stop's shelters, the passengers and the moving traffic.

constexpr double kShotFloor = 0.3, kHeadHeight = 1.9; // metres above the ground

class SceneIndex {
public:
    explicit SceneIndex(const Json& scene) { index(scene["objects"], "", Frame{}); }
    const Json& object(const std::string& path) const { return *at(path).json; }
    const Frame& frame(const std::string& path) const { return at(path).frame; }
    const Json& component(const std::string& path, const std::string& type) const {
        for (const Json& c : object(path).at("components"))
            if (c.at("type") == type) return c;
        throw std::runtime_error(path + " has no " + type);
    }

private:
    struct Entry {
        const Json* json;
        Frame frame;
    };
    const Entry& at(const std::string& path) const {
        auto it = entries_.find(path);
        if (it == entries_.end()) throw std::runtime_error("no object " + path);
        return it->second;
    }
    void index(const Json& objects, const std::string& parent, const Frame& f) {
        for (const Json& o : objects) {
            std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
            Frame own = frameOf(o, f);
            entries_[path] = {&o, own};
            if (o.contains("children")) index(o["children"], path, own);
        }
    }
    std::map<std::string, Entry> entries_;
};

V3 vec3(const Json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

// The box of an upright frame that spans these points of it across the ground, between two
// heights above the ground.
Box spanning(const Frame& f, const std::vector<V3>& local, double fromHeight, double toHeight) {
    V3 lo = local.front(), hi = local.front();
    for (V3 p : local) {
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    lo.y = fromHeight - f.origin.y;
    hi.y = toHeight - f.origin.y;
    return Box::in(f, (lo + hi) * 0.5, hi - lo);
}

V3 inFrame(const Frame& f, V3 world) {
    V3 d = world - f.origin;
    return {dot(d, f.axes[0]), dot(d, f.axes[1]), dot(d, f.axes[2])};
}

// Every shot of every bus's stop cameras in level `n`.
std::vector<CameraView> stopShots(const SceneIndex& idx, size_t n) {
    std::vector<CameraView> shots;
    const Json& gm = idx.component("GameManager", "GameManager");
    std::string level = gm["Levels"].at(n);
    for (const Json& busPath : gm["Bus"]) {
        std::string bus = busPath;
        const Json& cpm = idx.component(bus, "CheckPointManager");
        const Json& collider = idx.component(bus, "Collider");
        V3 size = vec3(collider["size"]), centre = vec3(collider["center"]);
        V3 leafSize = kDoorLeafSize, leafAt = vec3(idx.object(bus + "/Door")["position"]) + V3{0, kDoorLeafLift, 0};
        V3 step = vec3(idx.object(bus + "/DoorStep")["position"]);

        // A stop: its marker and the world points its passengers stand at or walk to.
        auto add = [&](const std::string& marker, const std::vector<V3>& people, bool pickUp) {
            const Frame& at = idx.frame(marker);
            std::vector<V3> way = {step};
            for (V3 p : people) way.push_back(inFrame(at, p));
            Box side = Box::in(at, {centre.x + size.x / 2, centre.y, centre.z}, {0, size.y, size.z});
            std::string pick = cpm["BusPickCam"], door = cpm["BusDoorCam"];
            shots.push_back({pick + " at " + marker, at.then(frameOf(idx.object(pick))).origin,
                             {side, spanning(at, way, kShotFloor, kHeadHeight)}});
            if (!pickUp) return;
            std::vector<V3> doorway = {leafAt - leafSize * 0.5, leafAt + leafSize * 0.5, step};
            double leafTop = at.origin.y + leafAt.y + leafSize.y / 2;
            shots.push_back({door + " at " + marker, at.then(frameOf(idx.object(door))).origin,
                             {spanning(at, doorway, kShotFloor, leafTop)}});
        };
        auto figures = [&](const std::string& group) {
            std::vector<V3> out;
            for (const Json& p : idx.object(group).at("children"))
                out.push_back(idx.frame(group + "/" + p["name"].get<std::string>()).origin);
            return out;
        };
        const Json& go = cpm["Go"].at(n);
        if (!go.is_null()) add(go, figures(cpm["Pessenger"].at(n)), true);
        // The second stops are listed for the levels that have one; each lies in its level.
        for (size_t i = 0; i < cpm["Go1"].size(); ++i)
            if (cpm["Go1"][i].get<std::string>().rfind(level + "/", 0) == 0)
                add(cpm["Go1"][i], figures(cpm["Pessenger1"].at(i)), true);
        bool dropOff = false;
        for (const Json& c : idx.object(level).at("children")) dropOff = dropOff || c.value("tag", "") == "Drop";
        if (dropOff) {
            std::vector<V3> walkTo;
            std::string seated = cpm["LevelPessenger"].at(n);
            for (const Json& p : idx.object(seated).at("children")) {
                std::string passenger = seated + "/" + p["name"].get<std::string>();
                for (const Json& point : idx.component(passenger, "WayPointScript")["MovToW"])
                    if (point.get<std::string>().rfind(bus + "/", 0) != 0) walkTo.push_back(idx.frame(point).origin);
            }
            add(cpm["Stop"].at(n), walkTo, false);
        }
    }
    return shots;
}

TEST_F(GamePlayScene, EveryStopCameraHasAClearViewOfWhatItShows) {
    SceneIndex idx(scene());
    auto skip = [](const std::string&, const Json& o) {
        std::string name = o["name"];
        if (name == "BusStop" || name == "BusStop2" || name == "Terminus") return true;
        for (const Json& c : o.value("components", Json::array()))
            if (c["type"] == "WayPointScript" || c["type"] == "SplineFollower") return true;
        return false;
    };
    size_t levels = idx.component("GameManager", "GameManager")["Levels"].size(), shotCount = 0;
    std::vector<std::string> blocked;
    for (size_t n = 0; n < levels; ++n) {
        std::vector<CameraView> shots = stopShots(idx, n);
        shotCount += shots.size();
        SightLines lines;
        for (const CameraView& s : shots) lines.add(s);
        std::string level = idx.component("GameManager", "GameManager")["Levels"].at(n);
        for (const PlacedBox& p : placedBoxes(Json::array({idx.object(level)}), skip))
            for (const std::string& cam : lines.blockedBy(p.box)) blocked.push_back(p.path + " in the shot of " + cam);
    }
    // Pick-ups in levels 1-5, 7 and 8, second stops in 7 and 8, drop-offs in the same seven
    // levels: (9 x 2 + 7) shots for each of the four buses.
    EXPECT_EQ(shotCount, 100u);
    blocked.erase(std::unique(blocked.begin(), blocked.end()), blocked.end());
    EXPECT_TRUE(blocked.empty()) << blocked.size() << " objects stand in stop cameras' shots, first "
                                 << (blocked.empty() ? "" : blocked.front());
}

} // namespace
} // namespace scenekit::route
