#pragma once
#include <functional>

namespace rt {

// Runs an SDK's completion callback the way the platform delivers it, and returns once it has run:
// on the desktop on a thread of its own (as a real SDK does, so the callback must post to the main
// queue), in the browser, which has no threads for game code, straight from the main loop.
void runSdkCallback(const std::function<void()>& callback);

} // namespace rt
