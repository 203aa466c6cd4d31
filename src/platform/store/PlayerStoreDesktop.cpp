// The desktop's saved progress: the SQLite file in the data folder.
#include "platform/store/PlayerStore.h"

#include "platform/store/SqliteStore.h"

namespace rt {

std::unique_ptr<Store> PlayerStore::open(const std::string& path, std::string* notice) {
    return SqliteStore::open(path, notice);
}

std::string PlayerStore::fileNamedBy(const std::string& path, const std::string& other) {
    return SqliteStore::fileNamedBy(path, other);
}

} // namespace rt
