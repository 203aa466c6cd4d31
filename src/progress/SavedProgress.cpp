#include "progress/SavedProgress.h"

#include "platform/core/Store.h"

void SavedProgress::UnlockNextLevel(rt::Store& store, const std::string& unlockKey, int playedLevel) {
    if (store.read(unlockKey) == playedLevel) store.write(unlockKey, store.read(unlockKey) + 1);
}

void SavedProgress::AddCash(rt::Store& store, const std::string& cashKey, int amount) {
    store.write(cashKey, store.read(cashKey) + amount);
}
