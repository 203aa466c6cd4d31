/*
 * Checks how raw vehicle settings are turned into usable ones, first directly and then through the
 * simulation. The first test edits two default definitions for each case, sanitises one and
 * compares it with the other. The second drives two buses through the same inputs, one with bad
 * settings and one with their replacements, and compares position, heading, speed, gear, rpm and
 * steering.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/vehicle/BusRig.h"
#include "platform/vehicle/VehicleDef.h"

using namespace rt;
using namespace bustest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(VehicleDefTest, SanitisingReplacesNonFiniteValuesAndRaisesValuesBelowTheirLeast) {
    using Edit = void (*)(VehicleDef&);
    // Both edits start from a fresh default VehicleDef, so a field that neither one names must
    // come out at its default.
    struct Case {
        const char* what;
        Edit given, expected;
    };
    auto bus = [](VehicleDef& d) {
        d.wheelRadius = 0.45f, d.wheelBase = 5.5f, d.axleCentre = -1, d.trackWidth = 2.1f, d.wheelDrop = 0.7f;
        d.maxSteerAngle = -20, d.gearCount = 3;
    };
    for (const Case& c : {
             // The same edit on both sides means that sanitising must change nothing, so the lock
             // of -20 has to come out as -20.
             Case{"good values stay, a negative lock included", bus, bus},
             Case{"tiny wheels", [](VehicleDef& d) { d.wheelRadius = 0.01f; }, [](VehicleDef& d) { d.wheelRadius = 0.05f; }},
             Case{"non-finite geometry is the default",
                  [](VehicleDef& d) { d.wheelBase = d.axleCentre = d.trackWidth = d.wheelDrop = kNaN; }, [](VehicleDef&) {}},
             Case{"negative forces", [](VehicleDef& d) { d.maxEngineForce = d.maxBrakeForce = -1; },
                  [](VehicleDef& d) { d.maxEngineForce = d.maxBrakeForce = 0; }},
             Case{"no top speed", [](VehicleDef& d) { d.maxSpeedKmh = 0; }, [](VehicleDef& d) { d.maxSpeedKmh = 1; }},
             Case{"soft springs and no travel",
                  [](VehicleDef& d) { d.suspensionStiffness = 0.2f, d.suspensionDamping = -1, d.suspensionTravel = 0; },
                  [](VehicleDef& d) { d.suspensionStiffness = 1, d.suspensionDamping = 0, d.suspensionTravel = 0.05f; }},
             Case{"no gears", [](VehicleDef& d) { d.gearCount = 0; }, [](VehicleDef& d) { d.gearCount = 1; }},
             Case{"engine and tank values are used as given", [](VehicleDef& d) { d.startupDelay = -1, d.fuel = -5; },
                  [](VehicleDef& d) { d.startupDelay = -1, d.fuel = -5; }},
         }) {
        SCOPED_TRACE(c.what);
        VehicleDef given, expected;
        c.given(given);
        c.expected(expected);
        EXPECT_TRUE(sanitised(given) == expected);
    }
}

// Every use of the settings in the step goes through the one sanitising: a bus given bad
// values drives bit for bit like one given the values they stand for.
TEST(VehicleDefTest, ABusWithBadSettingsDrivesExactlyLikeItsSanitisedTwin) {
    // Each call builds its own Runtime, so nothing carries over from one drive to the next.
    auto drive = [](void (*setUp)(VehicleDef&)) {
        Runtime rt;
        addRoad(rt);
        VehicleController& vc = addBus(rt);
        setUp(vc.def());
        // Set after setUp, so both drives share the same delay whatever the edit did.
        vc.startupDelay = 0;
        vc.startEngine();
        rt.input().throttle = 1;
        rt.input().steering = 0.5f;
        run(rt, 2);
        rt.input().throttle = 0;
        rt.input().brake = 1;
        run(rt, 1);
        const Transform& t = vc.transform();
        return std::vector<float>{t.position().x, t.position().y, t.position().z, t.rotation().y, vc.speedKmh(),
                                  float(vc.gear()), vc.rpm(), vc.steeringAngle()};
    };
    std::vector<float> bad = drive([](VehicleDef& d) {
        d.wheelRadius = 0.01f;
        d.maxSteerAngle = kNaN;
        d.maxSpeedKmh = kNaN;
        d.gearCount = -2;
        d.suspensionCompression = -1;
        d.frictionSlip = kNaN;
    });
    // The values the bad ones stand for: 0.01 rises to 0.05, -2 gears to 1 and a compression of -1
    // to 0, while the NaNs become 35, 80 and 2.5.
    std::vector<float> good = drive([](VehicleDef& d) {
        d.wheelRadius = 0.05f;
        d.maxSteerAngle = 35;
        d.maxSpeedKmh = 80;
        d.gearCount = 1;
        d.suspensionCompression = 0;
        d.frictionSlip = 2.5f;
    });
    // Compared without a tolerance. A NaN in either result would fail too, since NaN equals
    // nothing, itself included.
    EXPECT_EQ(bad, good);
    // Index 2 is the z position. Two buses that both stood still would also compare equal, so this
    // shows the comparison had something to compare.
    EXPECT_GT(good[2], 5) << "and it drove";
}
