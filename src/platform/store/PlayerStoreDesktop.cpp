// The desktop's saved progress: the SQLite file in the data folder.
#include "platform/store/PlayerStore.h"

#include "platform/store/SqliteStore.h"

namespace rt {

namespace {

class SqliteFile final : public PlayerStore {
public:
    std::unique_ptr<Store> open(const std::string& path, std::string* notice) override {
        return SqliteStore::open(path, notice);
    }
    std::string fileNamedBy(const std::string& path, const std::string& other) const override {
        return SqliteStore::fileNamedBy(path, other);
    }
};

} // namespace

std::unique_ptr<PlayerStore> PlayerStore::desktop() { return std::make_unique<SqliteFile>(); }

} // namespace rt
