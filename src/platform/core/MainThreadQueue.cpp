#include "platform/core/MainThreadQueue.h"

namespace rt {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    work_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    // Called every frame and nearly always with nothing queued: a deque allocates as it is
    // made, so the batch is made only when there is work to take.
    std::unique_lock<std::mutex> lock(mutex_);
    if (work_.empty()) return;
    std::deque<std::function<void()>> batch;
    batch.swap(work_);
    lock.unlock();
    for (auto& w : batch) w();
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return work_.empty();
}

} // namespace rt
