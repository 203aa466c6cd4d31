/*
 * Read-then-write helpers over saved 32-bit numbers; the sums go through SaturatingAdd, which
 * works in 64 bits and narrows last.
 */
#include "progress/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "platform/core/Store.h"

void SavedProgress::UnlockNextLevel(rt::Store& store, const std::string& unlockKey, int playedLevel) {
    if (store.read(unlockKey) == playedLevel) store.write(unlockKey, SaturatingAdd(store.read(unlockKey), 1));
}

void SavedProgress::AddCash(rt::Store& store, const std::string& cashKey, int64_t amount) {
    store.write(cashKey, SaturatingAdd(store.read(cashKey), amount));
}

bool SavedProgress::KeepBest(rt::Store& store, const std::string& bestKey, int32_t result) {
    // An equal result writes nothing. The exists test lets a first result be kept whatever its
    // value, even a negative one.
    if (store.exists(bestKey) && store.read(bestKey) >= result) return false;
    store.write(bestKey, result);
    return true;
}

int32_t SavedProgress::SaturatingAdd(int32_t value, int64_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    // No step wider than the whole range changes the result; clamping to it first keeps the sum
    // itself inside 64 bits.
    const int64_t widest = int64_t(Limits::max()) - Limits::min();
    int64_t step = std::clamp<int64_t>(amount, -widest, widest);
    // Adding 5 to 2147483645 gives 2147483650 in 64 bits, which is held to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(value) + step, Limits::min(), Limits::max()));
}
