#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace rt {

// Work handed to the main loop from another thread (an ad network's callback, for example).
// post() may be called from any thread; drain() runs on the main loop at the start of a frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs what was queued before the call; work posted while draining waits for the next frame.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

} // namespace rt
