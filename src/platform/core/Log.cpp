/*
 * Sends every line to the trace first, as a "log" event, and then to the sink if one is set.
 */
#include "platform/core/Log.h"

#include "platform/core/Trace.h"

namespace rt {

void Log::info(const std::string& line) { write(Level::Info, line); }
void Log::warning(const std::string& line) { write(Level::Warning, line); }

void Log::write(Level level, const std::string& line) {
    trace_.event("log", {{"level", level == Level::Info ? "info" : "warning"}, {"text", line}});
    if (sink_) sink_(level, line);
}

} // namespace rt
