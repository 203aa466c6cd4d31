#pragma once
#include <memory>
#include <string>

#include "platform/core/Store.h"

namespace rt {

// The player's saved progress, wherever the platform keeps it: SqliteStore on the desktop (and
// for the headless runner under node, which has the real files but no page), LocalStorageStore in
// a browser page. One source per platform (PlayerStoreDesktop.cpp, PlayerStoreBrowser.cpp).
struct PlayerStore {
    // Opens the store of the progress file `path` (DataDir::progressPath); `*notice` as for
    // SqliteStore::open. Throws std::runtime_error naming the place and the cause.
    static std::unique_ptr<Store> open(const std::string& path, std::string* notice);
    // The one of that store's files that `other` names (SqliteStore::fileNamedBy); always empty
    // where the progress is not a file.
    static std::string fileNamedBy(const std::string& path, const std::string& other);
};

} // namespace rt
