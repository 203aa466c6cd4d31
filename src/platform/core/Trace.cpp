#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

namespace rt {
namespace {

nlohmann::json toJson(const TraceValue& v) {
    switch (v.kind()) {
    case TraceValue::Kind::Null: return nullptr;
    case TraceValue::Kind::Bool: return v.boolean();
    case TraceValue::Kind::Int: return v.integer();
    case TraceValue::Kind::UInt: return v.unsignedInteger();
    case TraceValue::Kind::Real: return v.real();
    case TraceValue::Kind::Text: return v.text();
    case TraceValue::Kind::RealList: return v.list();
    }
    return nullptr;
}

void add(nlohmann::json& line, const TraceFields& fields) {
    for (auto& [k, v] : fields) line[k] = toJson(v);
}

} // namespace

void Trace::event(const std::string& name, const TraceFields& fields) {
    if (!on()) return;
    nlohmann::json line = nlohmann::json::object();
    if (clock_) add(line, clock_());
    line["event"] = name;
    add(line, fields);
    // Text that is not UTF-8 (a file name, say) is written with replacement characters rather
    // than ending the run.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (listener_) listener_(text);
    if (out_) {
        *out_ << text << '\n';
        out_->flush(); // a trace must survive a crash of the run it describes
        if (!*out_) failed_ = true;
    }
}

} // namespace rt
