/*
 * Turns JSON text into one settings record for each of the two networks. Parsing works in layers:
 * the caller's autoClose default, then the top-level keys applied to both records, then the object
 * named after a network applied to that record alone, so the narrower setting wins. Loading reads
 * the file and hands its text to the parser, or stops at the defaults when the path is empty. Read
 * failures, syntax errors and refused values all reach the caller as AdSettingsError.
 */
#include "app/shell/AdSettingsFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "platform/core/Quote.h"
#include "platform/core/WholeFile.h"

namespace shell {

namespace {

using Json = nlohmann::json;

constexpr double kMaxSeconds = 1e6;

// Holds the label by reference, so it must not outlive the string it was built from.
struct Place {
    const std::string& label;
    std::string where; // "" or "primary." / "secondary."
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw AdSettingsError(label + ": " + rt::inQuotes(where + key) + " " + what);
    }
};

// Stream formatting keeps a bound short in messages: 0.1 stays 0.1, where std::to_string would
// give 0.100000, and 1e6 prints as 1e+06.
std::string shown(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

double number(const Place& at, const std::string& key, const Json& v, double lo, double hi) {
    if (!v.is_number()) at.fail(key, "must be a number");
    const double d = v.get<double>();
    // Both bounds are allowed values. The isfinite test is needed because a NaN compares false
    // with either bound and would pass.
    if (!std::isfinite(d) || d < lo || d > hi)
        at.fail(key, "must be from " + shown(lo) + " to " + shown(hi));
    return d;
}

bool flag(const Place& at, const std::string& key, const Json& v) {
    if (!v.is_boolean()) at.fail(key, "must be true or false");
    return v.get<bool>();
}

// Applies one object's keys to `s`; the network objects are skipped here (see parse).
void apply(const Place& at, const Json& o, rt::AdNetworkSettings& s, bool top) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        // Skipped at the top level only: a "primary" inside "primary" falls through to the refusal
        // of unknown keys.
        if (top && (k == "primary" || k == "secondary")) continue;
        if (k == "seed") {
            // The library keeps only non-negative integer literals as unsigned, so -1 and 2.0 are
            // refused, and so is an integer too big for 64 bits, which it stores as a double.
            if (!v.is_number_unsigned()) at.fail(k, "must be a whole number from 0 to 18446744073709551615");
            s.seed = v.get<uint64_t>();
        } else if (k == "fillRate") s.fillRate = number(at, k, v, 0, 1);
        else if (k == "initLatency") s.initLatency = number(at, k, v, 0, kMaxSeconds);
        else if (k == "loadLatency") s.loadLatency = number(at, k, v, 0, kMaxSeconds);
        else if (k == "loadLatencyJitter") s.loadLatencyJitter = number(at, k, v, 0, kMaxSeconds);
        else if (k == "fullScreenDuration") s.fullScreenDuration = number(at, k, v, 0.1, kMaxSeconds);
        else if (k == "offline") s.offline = flag(at, k, v);
        else if (k == "initFails") s.initFails = flag(at, k, v);
        else if (k == "autoClose") s.autoClose = flag(at, k, v);
        else if (k == "errorButton") s.errorButton = flag(at, k, v);
        else at.fail(k, "is not a setting of the ad networks");
    }
}

} // namespace

AdSettingsFile AdSettingsFile::parse(const std::string& text, const std::string& label, bool autoClose) {
    AdSettingsFile out;
    out.primary.autoClose = out.secondary.autoClose = autoClose;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only a syntax error: a number beyond a double's range (1e400) is json's out_of_range.
        throw AdSettingsError(label + ": not JSON (" + rt::clipped(e.what()) + ")");
    }
    if (!doc.is_object()) throw AdSettingsError(label + ": must hold one JSON object");
    // The shared keys must go in before the network objects. With {"fillRate": 0.5, "secondary":
    // {"fillRate": 1}} the primary ends at 0.5 and the secondary at 1; the other order would leave
    // both at 0.5.
    apply({label, ""}, doc, out.primary, true);
    apply({label, ""}, doc, out.secondary, true);
    for (const char* network : {"primary", "secondary"}) {
        auto it = doc.find(network);
        if (it == doc.end()) continue;
        const Place at{label, std::string(network) + "."};
        if (!it->is_object()) throw AdSettingsError(label + ": " + rt::inQuotes(network) + " must be an object");
        apply(at, *it, network == std::string("primary") ? out.primary : out.secondary, false);
    }
    return out;
}

AdSettingsFile AdSettingsFile::load(const std::string& path, bool autoClose) {
    if (path.empty()) {
        AdSettingsFile out;
        out.primary.autoClose = out.secondary.autoClose = autoClose;
        return out;
    }
    const std::string label = "--ads " + rt::clipped(path);
    std::string text;
    try {
        text = rt::WholeFile::read(path, rt::WholeFile::kSettingsLimit);
    } catch (const rt::WholeFileError& e) {
        throw AdSettingsError(label + ": " + e.what());
    }
    return parse(text, label, autoClose);
}

} // namespace shell
