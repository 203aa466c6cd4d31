#include "platform/core/Trace.h"

namespace rt {

void Trace::event(const std::string& name, nlohmann::json fields) {
    if (!on()) return;
    nlohmann::json line = nlohmann::json::object();
    if (clock_) clock_(line);
    line["event"] = name;
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (listener_) listener_(line);
    if (out_) {
        *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_->flush(); // a trace must survive a crash of the run it describes
    }
}

} // namespace rt
