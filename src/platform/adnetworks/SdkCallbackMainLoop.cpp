#include "platform/adnetworks/SdkCallback.h"

namespace rt {

// The browser build: the callback runs in the main loop's frame that completes the SDK's work,
// the same moment the desktop's joined thread hands its work to the main queue.
void runSdkCallback(const std::function<void()>& callback) { callback(); }

} // namespace rt
