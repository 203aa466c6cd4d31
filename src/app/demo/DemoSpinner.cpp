/*
 * Adds each frame's step to its own angle and writes that to the transform, so a rotation set
 * elsewhere is overwritten on the next update.
 */
#include "app/demo/DemoSpinner.h"

#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

void DemoSpinner::wake() { runtime().log().info("DemoSpinner wake"); }

void DemoSpinner::start() { runtime().log().info("DemoSpinner start"); }

void DemoSpinner::update() {
    float step = degreesPerSecond * float(runtime().time().deltaTime());
    angle_ += step;
    // Counted both ways, so a spinner turning backwards logs its turns too.
    while (angle_ >= 360) {
        angle_ -= 360;
        runtime().log().info("DemoSpinner turn " + std::to_string(++turns_));
    }
    // From 10 degrees a step of -45 gives -35, which wraps to 325 and adds one turn.
    while (angle_ < 0) {
        angle_ += 360;
        runtime().log().info("DemoSpinner turn " + std::to_string(++turns_));
    }
    transform().setLocalEulerAngles({0, angle_, 0});
}

void DemoSpinner::describe(rt::TypeBuilder<DemoSpinner>& t) { t.field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
