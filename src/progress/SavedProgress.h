#pragma once
#include <string>

namespace rt {
class Store;
}

// The two rules every level controller applies to the saved progress when a level completes.
// Keys are passed by the caller, literally, so each controller names its own mode's key.
class SavedProgress {
public:
    // Opens the next level: only when the played level is the highest open one, so replaying
    // an earlier level changes nothing. No upper bound: the last level still adds 1.
    static void UnlockNextLevel(rt::Store& store, const std::string& unlockKey, int playedLevel);
    // A read of the cash key followed by a write of the new total.
    static void AddCash(rt::Store& store, const std::string& cashKey, int amount);
};
