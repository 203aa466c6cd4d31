// The coin course's geometry and the rules its scene must keep for the game and the autopilot:
// the road's arcs, coins on the driving line, failure zones clear of it, and respawn points in
// the bus's frame at the height of a bus at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CoinSceneBuilder.h"
#include "CoursePath.h"
#include "kit/BusRig.h"

namespace scenekit::coins {
Json build(const std::string& descriptionPath);
}

using namespace scenekit;
using namespace scenekit::coins;

namespace {

struct P {
    double x, y, z;
};

P at(const Json& o) {
    if (!o.contains("position")) return {0, 0, 0};
    return {o["position"][0].get<double>(), o["position"][1].get<double>(), o["position"][2].get<double>()};
}

const Json* component(const Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

const Json* childNamed(const Json& o, const std::string& name) {
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Distance in the ground plane from p to the polyline.
double toLine(const Json& points, P p) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        double ax = points[i][0], az = points[i][2], bx = points[i + 1][0], bz = points[i + 1][2];
        double dx = bx - ax, dz = bz - az, len2 = dx * dx + dz * dz;
        double t = len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.z - az) * dz) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - (ax + t * dx), p.z - (az + t * dz)));
    }
    return best;
}

const Json& scene() {
    static const Json s = coins::build(SCENEKIT_COINS_DESCRIPTION);
    return s;
}

} // namespace

TEST(CoursePathTest, ArcsKeepTheirRadiusAndTurnTheHeading) {
    CoursePath path({{100, 0, 0}, {0, 90, 50}, {0, -45, 40}});
    double arc = 50 * 3.14159265358979 / 2;
    Pose end = path.at(100 + std::round(arc));
    EXPECT_NEAR(end.at.x, 50, 0.5);
    EXPECT_NEAR(end.at.z, 150, 0.5);
    EXPECT_NEAR(end.yaw, 90, 1e-6);
    EXPECT_NEAR(path.at(path.length()).yaw, 45, 1e-6);
    // Right of a road heading +Z is +X; heading +X it is -Z.
    Pose start = path.at(0);
    EXPECT_NEAR(start.side(3).x, 3, 1e-9);
    EXPECT_NEAR(end.side(3).z - end.at.z, -3, 1e-9);
    EXPECT_THROW(path.at(path.length() + 1), std::runtime_error);
}

TEST(CoinSceneTest, CoinsLieOnTheDrivingLineAndFailureZonesStayClearOfIt) {
    int levels = 0;
    for (const Json& o : scene()["objects"]) {
        std::string name = o["name"];
        if (name.rfind("Level", 0) != 0) continue;
        ++levels;
        SCOPED_TRACE(name);
        const Json* line = component(*childNamed(o, "DrivingLine"), "DrivingLine");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ((*line)["startsEngine"], false) << "the count-down starts the engine";
        const Json& points = (*line)["points"];
        int coins = 0;
        for (const Json& coin : (*childNamed(o, "Coins"))["children"]) {
            EXPECT_LT(toLine(points, at(coin)), 0.6) << coin["name"];
            ++coins;
        }
        EXPECT_GE(coins, 10) << "enough for a continue";
        for (const Json& part : o["children"]) {
            if (part.value("tag", "") != "CLOSE") continue;
            const Json& size = (*component(part, "Collider"))["size"];
            // The zone's near edge is the road's half width and the verge away from the line.
            double nearEdge = toLine(points, at(part)) - size[0].get<double>() / 2;
            EXPECT_GT(nearEdge, kRoadWidth / 2 + 1) << part["name"];
        }
    }
    EXPECT_EQ(levels, kLevelCount);
}

TEST(CoinSceneTest, RespawnPointsStandInTheBussFrameAtTheHeightOfABusAtRest) {
    for (const Json& o : scene()["objects"]) {
        std::string name = o["name"];
        if (name.rfind("Level", 0) != 0) continue;
        SCOPED_TRACE(name);
        EXPECT_FALSE(o.contains("position") || o.contains("rotation")) << "a level sits at the origin";
        int points = 0;
        for (const Json& part : o["children"]) {
            std::string tag = part.value("tag", "");
            if (tag != "CheckPoint" && tag != "StartingPoint") continue;
            ++points;
            EXPECT_NEAR(at(part).y, kBusFloor, 0.1) << part["name"];
            if (tag == "CheckPoint") {
                EXPECT_EQ(part["children"][0]["name"], "Marker");
            }
        }
        EXPECT_GE(points, 2);
    }
}
