#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// The run's trace: one JSON object per line, each with the frame number, game time and real
// time, the event name and its fields. Off until a sink is set; cheap while off.
class Trace {
public:
    using Clock = std::function<void(nlohmann::json&)>; // adds frame and times to a line

    void setSink(std::ostream* out) { out_ = out; }
    void setOwnedSink(std::unique_ptr<std::ostream> out) {
        owned_ = std::move(out);
        out_ = owned_.get();
    }
    void setClock(Clock c) { clock_ = std::move(c); }
    bool on() const { return out_ != nullptr || listener_ != nullptr; }

    // Tests may listen to the events instead of parsing lines.
    void setListener(std::function<void(const nlohmann::json&)> l) { listener_ = std::move(l); }

    void event(const std::string& name, nlohmann::json fields = nlohmann::json::object());

private:
    std::ostream* out_ = nullptr;
    std::unique_ptr<std::ostream> owned_;
    Clock clock_;
    std::function<void(const nlohmann::json&)> listener_;
};

} // namespace rt
