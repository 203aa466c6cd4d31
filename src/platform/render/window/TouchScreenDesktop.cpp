/*
 * Reports no touch screen and leaves the tracker it gets unused.
 */
#include "platform/render/window/TouchScreen.h"

namespace rt {

bool TouchScreen::listen(TouchTracker&) { return false; }
bool TouchScreen::present() { return false; }

} // namespace rt
