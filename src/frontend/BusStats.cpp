#include "frontend/BusStats.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"
#include "platform/scene/TypeRegistry.h"

namespace {
constexpr float kFullBarKmh = 100;       // a top speed that fills its bar
constexpr float kFullBarPull = 5;        // m/s² of engine pull that rates 10
constexpr float kTightestTurn = 5;       // m of turning radius that rates 10
constexpr float kCabLength = 2.5f;       // m of the body taken by the driver and the door
constexpr float kSeatPitch = 0.8f;       // m from one row of seats to the next
constexpr int kSeatsPerRow = 4;
constexpr int kFullBarSeats = 60;

int OutOfTen(float share) { return std::clamp(int(std::lround(share * 10)), 1, 10); }
} // namespace

int BusStats::Acceleration() const { return OutOfTen(maxEngineForce / std::max(mass, 1.0f) / kFullBarPull); }

// The turning radius at full lock is the wheel base over the sine of the lock.
int BusStats::Handling() const {
    float lock = std::sin(rt::radiansOf(std::clamp(maxSteerAngle, 1.0f, 89.0f)));
    return OutOfTen(kTightestTurn * lock / std::max(wheelBase, 0.1f));
}

int BusStats::Capacity() const {
    return kSeatsPerRow * std::max(0, int(std::floor((length - kCabLength) / kSeatPitch)));
}

float BusStats::TopSpeedShare() const { return std::clamp(maxSpeedKmh / kFullBarKmh, 0.0f, 1.0f); }
float BusStats::CapacityShare() const { return std::clamp(float(Capacity()) / kFullBarSeats, 0.0f, 1.0f); }

void BusStats::describe(rt::TypeBuilder<BusStats>& t) {
    t.field("maxSpeedKmh", &BusStats::maxSpeedKmh);
    t.field("maxEngineForce", &BusStats::maxEngineForce);
    t.field("maxSteerAngle", &BusStats::maxSteerAngle);
    t.field("wheelBase", &BusStats::wheelBase);
    t.field("mass", &BusStats::mass);
    t.field("length", &BusStats::length);
}
