#include "platform/scene/ParseAhead.h"

#include <exception>
#include <utility>

namespace rt {

ParseAhead::ParseAhead(PlainDocument& doc, const std::string& text, std::function<void()> afterParse)
    : doc_(doc), text_(text), afterParse_(std::move(afterParse)) {
    start();
}

ParseAhead::~ParseAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (thread_.joinable()) thread_.join();
}

void ParseAhead::parseAll(bool alongside) {
    bool ok = false;
    try {
        ok = doc_.parse(text_, this);
    } catch (const std::exception&) {
        // Out of memory, say: the strict parser reads the text again and meets it on the
        // loader's own thread.
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        parsed_ = ok;
    }
    if (ok && alongside && afterParse_) {
        try {
            afterParse_();
        } catch (const std::exception&) {
            // Only ever work done ahead: the build does it again where it is needed.
        }
    }
}

void ParseAhead::rootObject(const PlainDocument::Value& item) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(item);
}

bool ParseAhead::stopped() { return stopping(); }

bool ParseAhead::stopping() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

// The build waits by yielding, not by sleeping: a sleeping build is woken by the parse, and the
// scheduler tends to wake it on the parse's own core, where the two then take turns instead of
// running side by side (measured: a load pinned to two cores used one). The waits are short.
const PlainDocument::Value* ParseAhead::next() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (taken_ < items_.size()) return &items_[taken_++];
            if (done_) return nullptr;
        }
        std::this_thread::yield();
    }
}

bool ParseAhead::finish() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (done_) return parsed_;
        }
        std::this_thread::yield();
    }
}

} // namespace rt
