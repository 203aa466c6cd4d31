#pragma once
// What the garage tells a player about one bus in one mode: the figures of the vehicle the
// mode's level scene drives for that bus (its VehicleController, body mass and length, copied
// into the front-end scene by its builder) and the four stats read from them.
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

class BusStats : public rt::Component {
public:
    // The vehicle's figures, under the vehicle definition's own field names.
    float maxSpeedKmh = 80;       // km/h
    float maxEngineForce = 30000; // N
    float maxSteerAngle = 35;     // degrees
    float wheelBase = 6;          // m
    float mass = 10000;           // kg, of its rigid body
    float length = 12;            // m, of its body

    // The stats, each with the share of its bar (0 to 1) beside the number it shows.
    float TopSpeed() const { return maxSpeedKmh; }
    int Acceleration() const; // 1 to 10, from the pull of the engine per kilogram
    int Handling() const;     // 1 to 10, from the turning circle at full lock
    int Capacity() const;     // seats in the body behind the cab
    float TopSpeedShare() const;
    float CapacityShare() const;

    static void describe(rt::TypeBuilder<BusStats>& t);
};
