#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Fwd.h"

// The rules by which the game adds to saved counters: the level unlock and the cash. Keys are
// passed by the caller, literally, so each controller names its own mode's key. Every sum stops
// at the ends of the store's 32-bit range instead of wrapping round, so a rich player never
// finds a large debt saved in place of the cash.
class SavedProgress {
public:
    // Opens the next level: only when the played level is the highest open one, so replaying
    // an earlier level changes nothing. No upper bound but the largest value: the last level
    // still adds 1.
    static void UnlockNextLevel(rt::Store& store, const std::string& unlockKey, int playedLevel);
    // A read of the cash key followed by a write of the new total; `amount` is negative for a
    // purchase.
    static void AddCash(rt::Store& store, const std::string& cashKey, int64_t amount);

    // Keeps `result` under `bestKey` when there is no best yet or it is higher than the best;
    // says whether it did.
    static bool KeepBest(rt::Store& store, const std::string& bestKey, int32_t result);

    // value + amount, held to the range of a saved value.
    static int32_t SaturatingAdd(int32_t value, int64_t amount);
};
