// A device without a touch screen.
#include "platform/render/window/TouchScreen.h"

namespace rt {

namespace {

class NoTouchScreen final : public TouchScreen {
public:
    void listen(TouchTracker&) override {}
    bool present() const override { return false; }
};

} // namespace

std::unique_ptr<TouchScreen> TouchScreen::none() { return std::make_unique<NoTouchScreen>(); }

} // namespace rt
