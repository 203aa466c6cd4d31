#pragma once
// The simulated ad networks' settings for a run, from the command line's --ads FILE and
// --ads-offline. The file is a JSON object; its keys set both networks, and the objects under
// "primary" and "secondary" set one network only:
//
//   {"fillRate": 0.5, "loadLatency": 2, "secondary": {"initFails": true}}
//
// Keys: seed, fillRate (0..1), initLatency, loadLatency, loadLatencyJitter, fullScreenDuration
// (seconds), offline, initFails, autoClose, errorButton (true or false). Anything else is refused with a
// message naming the file and the key.
#include <stdexcept>
#include <string>

#include "platform/adnetworks/AdNetworkSettings.h"

namespace shell {

class AdSettingsError : public std::runtime_error {
public:
    explicit AdSettingsError(const std::string& what) : std::runtime_error(what) {}
};

struct AdSettingsFile {
    rt::AdNetworkSettings primary, secondary;

    // The settings of a run: the networks' defaults, then (when `path` is not empty) the file.
    // `autoClose` is the default of the program: the headless runner closes a played-out ad, the
    // window leaves that to the player. Throws AdSettingsError.
    static AdSettingsFile load(const std::string& path, bool autoClose);
    // The same from the file's text; `label` names it in messages.
    static AdSettingsFile parse(const std::string& text, const std::string& label, bool autoClose);
};

} // namespace shell
