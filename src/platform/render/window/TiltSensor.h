#pragma once
#include <memory>
#include <optional>

namespace rt {

// The device's orientation sensor, where a page can hear it (the browser's deviceorientation
// events, TiltSensorBrowser.cpp); none() elsewhere. Steering by tilt is only offered while
// offered() says so.
class TiltSensor {
public:
    struct Reading {
        float beta = 0, gamma = 0; // degrees, as the browser gives them
        float screenAngle = 0;     // the screen's orientation angle: 0, 90, 180 or 270
    };
    enum class Access {
        None,      // no sensor (a desktop, a browser without the events)
        Ask,       // the browser gives readings only once the player allows it (iOS): ask()
        Asking,    // asked; the browser's question is up or comes with the next tap
        Refused,   // the player or the browser said no
        Live,      // readings come
    };

    virtual ~TiltSensor() = default;
    virtual Access access() const = 0;
    // The latest reading, once one has come.
    virtual std::optional<Reading> reading() const = 0;
    // Asks the browser for the readings. Browsers that ask the player (iOS) only do it inside a
    // tap's own event, so the question goes out with the player's next lift of a finger (the tap
    // that chose tilt, when it is still down).
    virtual void ask() = 0;

    // Whether the player may choose tilt here.
    bool offered() const { return access() != Access::None; }

    // Defined only in the browser build; none() is a device without the sensor.
    static std::unique_ptr<TiltSensor> browser();
    static std::unique_ptr<TiltSensor> none();
};

} // namespace rt
