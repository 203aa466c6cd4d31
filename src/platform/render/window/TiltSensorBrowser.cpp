// The browser's deviceorientation events. The page's script keeps the latest reading in
// Module.busgameTilt; the frames read it. A browser that asks the player first (iOS:
// DeviceOrientationEvent.requestPermission) asks only inside a tap's own event, so once the game
// wants the readings the question goes out at the next lift of a finger or click.
#include "platform/render/window/TiltSensor.h"

#include <emscripten/emscripten.h>

namespace rt {

namespace {

// Module.busgameTilt.state: 0 no sensor, 1 ask, 2 asking, 3 refused, 4 live.
EM_JS(void, tiltListen, (), {
    if (Module.busgameTilt) return;
    var t = Module.busgameTilt = {state: 0, beta: 0, gamma: 0, pending: false};
    if (typeof window === "undefined" || typeof DeviceOrientationEvent === "undefined") return;
    var asks = typeof DeviceOrientationEvent.requestPermission === "function";
    if (asks) t.state = 1;
    window.addEventListener("deviceorientation", function(e) {
        // A browser without the sensor sends one event of nulls.
        if (e.beta === null || e.gamma === null || e.beta === undefined || e.gamma === undefined) return;
        t.beta = e.beta;
        t.gamma = e.gamma;
        t.state = 4;
    });
    if (!asks) return;
    var onLift = function() {
        if (t.state !== 2 || t.pending) return;
        t.pending = true;
        DeviceOrientationEvent.requestPermission().then(function(answer) {
            t.pending = false;
            if (answer !== "granted") t.state = 3;
        }, function() {
            t.pending = false;
            t.state = 3;
        });
    };
    window.addEventListener("touchend", onLift, true);
    window.addEventListener("click", onLift, true);
});

EM_JS(int, tiltState, (), { return Module.busgameTilt ? Module.busgameTilt.state : 0; });
EM_JS(double, tiltBeta, (), { return Module.busgameTilt.beta; });
EM_JS(double, tiltGamma, (), { return Module.busgameTilt.gamma; });
EM_JS(void, tiltAsk, (), {
    var t = Module.busgameTilt;
    if (t && (t.state === 1 || t.state === 3)) t.state = 2;
});
EM_JS(double, screenAngle, (), {
    var o = typeof screen !== "undefined" ? screen.orientation : null;
    if (o && typeof o.angle === "number") return o.angle;
    if (typeof window !== "undefined" && typeof window.orientation === "number") return window.orientation;
    return 0;
});

class DeviceOrientation final : public TiltSensor {
public:
    DeviceOrientation() { tiltListen(); }
    Access access() const override {
        switch (tiltState()) {
        case 1: return Access::Ask;
        case 2: return Access::Asking;
        case 3: return Access::Refused;
        case 4: return Access::Live;
        default: return Access::None;
        }
    }
    std::optional<Reading> reading() const override {
        if (tiltState() != 4) return std::nullopt;
        return Reading{float(tiltBeta()), float(tiltGamma()), float(screenAngle())};
    }
    void ask() override { tiltAsk(); }
};

} // namespace

std::unique_ptr<TiltSensor> TiltSensor::browser() { return std::make_unique<DeviceOrientation>(); }

} // namespace rt
