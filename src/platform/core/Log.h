#pragma once
#include <functional>
#include <string>

#include "platform/core/Fwd.h"

namespace rt {

// The debug log. Lines go to the trace and to an optional sink (stderr in the window build).
class Log {
public:
    enum class Level { Info, Warning };
    using Sink = std::function<void(Level, const std::string&)>;

    explicit Log(Trace& trace) : trace_(trace) {}
    void setSink(Sink s) { sink_ = std::move(s); }

    void info(const std::string& line);
    void warning(const std::string& line);

private:
    void write(Level level, const std::string& line);
    Trace& trace_;
    Sink sink_;
};

} // namespace rt
