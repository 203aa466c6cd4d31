#include "progress/SavedProgress.h"

#include "platform/core/Runtime.h"
#include "platform/core/Store.h"

void SavedProgress::UnlockNextLevel(const std::string& unlockKey, int playedLevel) {
    rt::Store& store = rt::Runtime::get().store();
    if (store.read(unlockKey) == playedLevel) store.write(unlockKey, store.read(unlockKey) + 1);
}

void SavedProgress::AddCash(const std::string& cashKey, int amount) {
    rt::Store& store = rt::Runtime::get().store();
    store.write(cashKey, store.read(cashKey) + amount);
}
