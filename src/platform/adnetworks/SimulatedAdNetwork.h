#pragma once
#include <functional>
#include <string>

#include "platform/adnetworks/AdNetworkSettings.h"
#include "platform/adnetworks/AdSchedule.h"
#include "platform/adnetworks/Fwd.h"
#include "platform/core/Fwd.h"
#include "platform/core/Random.h"

namespace rt {

// What the two simulated networks share: settings, their own random source, the clock their
// latencies run on, the "ad" trace events and the one full-screen ad a network may be playing.
class SimulatedAdNetwork {
public:
    // How a shown full-screen ad ends.
    enum class End { Finished, Closed, Skipped, ClickedThrough, PlaybackError };
    static constexpr const char* kPlaybackError = "Playback error.";

    SimulatedAdNetwork(std::string name, Trace& trace, AdDisplay& display);
    virtual ~SimulatedAdNetwork() = default;

    // Replaces the settings and reseeds the random source.
    void configure(const AdNetworkSettings& s);
    const AdNetworkSettings& settings() const { return settings_; }

    // One frame of real time: due reports arrive, a playing ad plays on.
    void tick(double realDt);

    bool playing() const { return playing_; }
    // Ends the playing ad as the player (or a script) would; false when nothing plays. Closed
    // after it has played out counts as watched to the end.
    bool endPlaying(End how, const std::string& error = "");

protected:
    // An "ad" trace line: network, kind, unit (ad unit or placement), what, optional error text.
    void trace(const std::string& kind, const std::string& unit, const std::string& what,
               const std::string& error = "") const;
    // What a load of `kind` will report after loadDelay(): "" for an ad, else an error text.
    std::string drawLoadOutcome();
    double loadDelay();

    // Puts a full-screen ad on the display; `ended` is told once how it ended.
    bool startPlaying(const std::string& label, bool skippable, std::function<void(End, const std::string&)> ended);
    AdDisplay& display() { return display_; }
    AdSchedule& schedule() { return schedule_; }

    static constexpr const char* kNoFill = "No fill.";
    static constexpr const char* kOffline = "Network error: the device is offline.";

private:
    void finishPlaying(End how, const std::string& error);

    std::string name_;
    Trace& trace_;
    AdDisplay& display_;
    AdNetworkSettings settings_;
    Random random_;
    AdSchedule schedule_;
    bool playing_ = false;
    double played_ = 0;
    size_t adsShown_ = 0; // picks the house ad of the next full-screen ad
    std::function<void(End, const std::string&)> ended_;
};

} // namespace rt
