#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// One value of a trace line: nothing, true/false, a whole number, a real number, a text, or a
// list of real numbers. Numbers keep the kind of their C++ type, so 5 and 5.0 are written as
// they were given.
class TraceValue {
public:
    enum class Kind { Null, Bool, Int, UInt, Real, Text, RealList };

    TraceValue() = default;
    TraceValue(std::nullptr_t) {}
    TraceValue(bool b) : kind_(Kind::Bool), int_(b) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TraceValue(T v) : kind_(std::is_signed_v<T> ? Kind::Int : Kind::UInt), int_(int64_t(v)), uint_(uint64_t(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    TraceValue(T v) : kind_(Kind::Real), real_(double(v)) {}
    TraceValue(const char* s) : kind_(Kind::Text), text_(s) {}
    TraceValue(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
    TraceValue(std::vector<double> list) : kind_(Kind::RealList), list_(std::move(list)) {}

    Kind kind() const { return kind_; }
    bool boolean() const { return int_ != 0; }
    int64_t integer() const { return int_; }
    uint64_t unsignedInteger() const { return uint_; }
    double real() const { return real_; }
    const std::string& text() const { return text_; }
    const std::vector<double>& list() const { return list_; }

private:
    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    uint64_t uint_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<double> list_;
};

// The fields of one event; a name given twice keeps the later value.
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

// The run's trace: one JSON object per line, each with the frame number, game time and real
// time, the event name and its fields, keys in alphabetical order. Off until a sink or a
// listener is set; cheap while off.
class Trace {
public:
    using Clock = std::function<TraceFields()>; // the frame and the times of a line

    void setSink(std::ostream* out) { out_ = out; }
    void setOwnedSink(std::unique_ptr<std::ostream> out) {
        owned_ = std::move(out);
        out_ = owned_.get();
    }
    void setClock(Clock c) { clock_ = std::move(c); }
    bool on() const { return out_ != nullptr || listener_ != nullptr; }

    // Tests may listen to the lines as they are written (one JSON object, no newline).
    void setListener(std::function<void(const std::string& line)> l) { listener_ = std::move(l); }

    void event(const std::string& name, const TraceFields& fields = {});

    // The sink refused a line (a full disk, a closed pipe): the trace is incomplete from there on.
    // The run checks this and stops, since a trace with lines missing would mislead its reader.
    bool failed() const { return failed_; }

private:
    std::ostream* out_ = nullptr;
    std::unique_ptr<std::ostream> owned_;
    Clock clock_;
    std::function<void(const std::string&)> listener_;
    bool failed_ = false;
};

} // namespace rt
