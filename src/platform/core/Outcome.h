#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/System.h"

namespace rt {

// How the running level ended, as the game logic reports it. The level controllers call
//   runtime().system<rt::Outcome>().completed("GamePlay level 2");
//   runtime().system<rt::Outcome>().failed("GamePlay level 2");
// when they accept a completion or a failure. Each report is traced ("outcome"); the headless
// runner reads the latest one to choose its exit code, the window ignores it. The game never
// reads it back: it is a window onto the game for the app around it, not game state.
class Outcome : public System {
public:
    enum class Result { None, Completed, Failed };

    explicit Outcome(Runtime& rt) : rt_(rt) {}

    void completed(const std::string& detail = {}) { report(Result::Completed, detail); }
    void failed(const std::string& detail = {}) { report(Result::Failed, detail); }

    // The latest report (None before the first) and how many there were, so a reader can tell
    // a new report from one it has already seen.
    Result latest() const { return latest_; }
    const std::string& detail() const { return detail_; }
    int64_t reports() const { return reports_; }

    static const char* name(Result r) {
        return r == Result::Completed ? "completed" : r == Result::Failed ? "failed" : "none";
    }

private:
    void report(Result r, const std::string& detail) {
        latest_ = r;
        detail_ = detail;
        ++reports_;
        rt_.trace().event("outcome", {{"result", name(r)}, {"detail", detail}});
    }

    Runtime& rt_;
    Result latest_ = Result::None;
    std::string detail_;
    int64_t reports_ = 0;
};

} // namespace rt
