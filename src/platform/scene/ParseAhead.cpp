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
        changed_.notify_all();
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
    changed_.notify_all();
}

bool ParseAhead::stopped() { return stopping(); }

bool ParseAhead::stopping() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

const PlainDocument::Value* ParseAhead::next() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return taken_ < items_.size() || done_; });
    if (taken_ == items_.size()) return nullptr;
    return &items_[taken_++];
}

bool ParseAhead::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_; });
    return parsed_;
}

} // namespace rt
