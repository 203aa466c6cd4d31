// A device without a gamepad.
#include "platform/render/window/GamepadSource.h"

namespace rt {

namespace {

class NoGamepad final : public GamepadSource {
public:
    bool read(GamepadState&) override { return false; }
};

} // namespace

std::unique_ptr<GamepadSource> GamepadSource::none() { return std::make_unique<NoGamepad>(); }

} // namespace rt
