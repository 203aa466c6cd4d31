#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

// A network's clock and its work waiting for a time on it. advance() runs only work that was
// waiting before the call: a report that asks for another load at once gets it in a later frame,
// as a real network would answer asynchronously.
class AdSchedule {
public:
    void after(double seconds, std::function<void()> work) {
        items_.push_back({now_ + (seconds > 0 ? seconds : 0), nextSeq_++, std::move(work)});
    }
    void advance(double dt) {
        now_ += dt;
        const uint64_t before = nextSeq_;
        std::vector<Item> due;
        for (size_t i = 0; i < items_.size();) {
            if (items_[i].seq < before && items_[i].due <= now_ + 1e-7) {
                due.push_back(std::move(items_[i]));
                items_.erase(items_.begin() + long(i));
            } else {
                ++i;
            }
        }
        std::sort(due.begin(), due.end(),
                  [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        for (Item& it : due) it.work();
    }
    double now() const { return now_; }
    size_t pending() const { return items_.size(); }

private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> work;
    };
    std::vector<Item> items_;
    double now_ = 0;
    uint64_t nextSeq_ = 0;
};

} // namespace rt
