/*
 * Runs the callback on a new thread and blocks until it returns, so the callback must not wait for
 * the calling thread.
 */
#include "platform/adnetworks/SdkCallback.h"

#include <thread>

namespace rt {

void runSdkCallback(const std::function<void()>& callback) { std::thread(callback).join(); }

} // namespace rt
