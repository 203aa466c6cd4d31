/*
 * Serves devices without an orientation sensor: access() stays None, so offered() is false, and
 * asking for readings changes nothing.
 */
#include "platform/render/window/TiltSensor.h"

namespace rt {

namespace {

class NoSensor final : public TiltSensor {
public:
    Access access() const override { return Access::None; }
    std::optional<Reading> reading() const override { return std::nullopt; }
    void ask() override {}
};

} // namespace

std::unique_ptr<TiltSensor> TiltSensor::none() { return std::make_unique<NoSensor>(); }

} // namespace rt
