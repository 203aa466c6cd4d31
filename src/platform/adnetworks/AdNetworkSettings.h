#pragma once
#include <cstdint>

namespace rt {

// How one simulated ad network behaves. Latencies are seconds of real time, counted frame by
// frame from the runtime's unscaled step, so a headless run (fixed step) repeats exactly; the
// draws (fill, jitter) come from the network's own random source seeded here, never from the
// game's, so ads cannot change what the game draws.
struct AdNetworkSettings {
    uint64_t seed = 1;
    double fillRate = 1.0;           // share of loads that get an ad (0..1)
    double initLatency = 0.5;        // until initialisation completes
    double loadLatency = 1.0;        // until a load reports
    double loadLatencyJitter = 0.0;  // up to this much more, drawn per load
    bool offline = false;            // every load fails at once; the secondary's start-up fails too
    bool initFails = false;          // the secondary network's start-up reports failure
    double fullScreenDuration = 5.0; // how long a full-screen ad plays
    // Headless runs close a full-screen ad when it has played; the window leaves it to the player.
    bool autoClose = true;
    // A full-screen ad that may fail to play offers a button that makes it fail (F8).
    bool errorButton = false;
};

} // namespace rt
