#pragma once
#include <memory>
#include <string>

#include "platform/core/Store.h"

namespace rt {

// Where the player's saved progress is kept. Each executable picks one: desktop(), the SQLite file
// in the data folder (PlayerStoreDesktop.cpp; the headless runner's under node too, which has the
// real files but no page), browser(), a page's local storage (PlayerStoreBrowser.cpp, browser
// builds only), or none(), a fresh store in memory that keeps nothing.
class PlayerStore {
public:
    virtual ~PlayerStore() = default;

    // Opens the store of the progress file `path` (DataDir::progressPath); `*notice` as for
    // SqliteStore::open. Throws std::runtime_error naming the place and the cause.
    virtual std::unique_ptr<Store> open(const std::string& path, std::string* notice) = 0;
    // The one of that store's files that `other` names (SqliteStore::fileNamedBy); always empty
    // where the progress is not a file.
    virtual std::string fileNamedBy(const std::string& path, const std::string& other) const = 0;

    static std::unique_ptr<PlayerStore> desktop();
    static std::unique_ptr<PlayerStore> browser();
    static std::unique_ptr<PlayerStore> none();
};

} // namespace rt
