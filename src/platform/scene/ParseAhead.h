#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scene/PlainDocument.h"

namespace rt {

// Parses a plain document ahead of the build that reads it: a large scene's text is read on a
// thread of its own, and the build takes each item of the top-level "objects" list as soon as it
// is parsed, while the parse goes on through the rest. A small text, every text of a process
// given one core, and every text in the browser (no threads there) is parsed at once when the
// parse starts; the build sees the same items in the same order either way.
class ParseAhead final : private PlainDocument::Listener {
public:
    // Texts from this size on get a thread (below it, starting one costs more than it saves).
    static constexpr size_t kThreadFrom = 256 << 10;
    // Whether a large text gets a thread here (not in the browser, nor on one core).
    static bool threaded();

    // Starts parsing `text` into `doc`; both must outlive this. `afterParse`, if given, runs on
    // the parse's thread once the whole text has parsed, beside the build, with the document
    // whole and no longer written; it should give up early when `stopping()` says so. A text
    // parsed at once has no thread beside the build, and no afterParse.
    ParseAhead(PlainDocument& doc, const std::string& text, std::function<void()> afterParse = {});
    // Stops a parse still running (at its next item) and waits for it.
    ~ParseAhead() override;
    ParseAhead(const ParseAhead&) = delete;
    ParseAhead& operator=(const ParseAhead&) = delete;

    // The next item of "objects", waiting until it is parsed; null when there are no more.
    // An item stays valid while this lives.
    const PlainDocument::Value* next();
    // Waits for the end of the parse: whether the whole text parsed (the document is then whole).
    bool finish();
    // Whether this is going away: the build gave up.
    bool stopping();

private:
    void start();    // the platform's part: a thread, or the parse right here
    // The parse itself, on whichever thread start() chose; `alongside` when that is a thread of
    // its own (only then is there a build to run afterParse beside).
    void parseAll(bool alongside);
    void rootObject(const PlainDocument::Value& item) override;
    bool stopped() override;

    PlainDocument& doc_;
    const std::string& text_;
    std::function<void()> afterParse_;
    std::mutex mutex_;
    std::deque<PlainDocument::Value> items_; // parsed so far; a deque keeps handed-out items in place
    size_t taken_ = 0;
    bool done_ = false;
    bool parsed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace rt
