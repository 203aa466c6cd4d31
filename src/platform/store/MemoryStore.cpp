/*
 * Holds values by key in two maps: write() fills pending_, lookups try it before committed_, and
 * commit() folds it in.
 */
#include "platform/store/MemoryStore.h"

namespace rt {

bool MemoryStore::exists(const std::string& key) const {
    return pending_.count(key) != 0 || committed_.count(key) != 0;
}

int32_t MemoryStore::read(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (auto it = committed_.find(key); it != committed_.end()) return it->second;
    // A key never written reads as 0; exists() tells it from a stored 0.
    return 0;
}

void MemoryStore::write(const std::string& key, int32_t value) {
    pending_[key] = value;
    notifyWrite(key, value);
}

void MemoryStore::commit() {
    for (const auto& [key, value] : pending_) committed_[key] = value;
    pending_.clear();
}

} // namespace rt
