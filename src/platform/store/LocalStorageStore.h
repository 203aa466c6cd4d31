#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Store.h"
#include "platform/store/StorageArea.h"

namespace rt {

// The saved progress in the browser: one item of the page's local storage (ProgressText has its
// form and its name), rewritten whole by each commit. localStorage writes synchronously, so a
// commit is durable when it returns and closing the tab right after it keeps it; SQLite on the
// browser's file system reaches IndexedDB only through a later, asynchronous sync.
//
// The same rules as SqliteStore hold for what is found there: an item that is not usable
// progress is never deleted, it is kept under `path.corrupt-N` (the first N free) and a fresh
// store starts, with a notice naming both; trouble that may pass (storage refused, the quota
// full) fails the open or the commit and moves nothing.
//
// The browser has no lock a second tab of the game would meet at open. Instead each commit checks
// that the item is still what this store last read or wrote, and fails (keeping its writes
// pending) if another tab has written it since: otherwise the older tab would silently undo the
// other's progress.
class LocalStorageStore final : public Store {
public:
    // Opens the store of the progress file `path` in `area`. Throws
    // std::runtime_error naming `path` and the cause when no usable store can be had.
    static std::unique_ptr<LocalStorageStore> open(std::shared_ptr<StorageArea> area, const std::string& path,
                                                   std::string* notice = nullptr);

    bool exists(const std::string& key) const override;
    int32_t read(const std::string& key) const override;
    void write(const std::string& key, int32_t value) override;
    // If the item cannot be written every pending write stays pending (and readable) for the
    // next commit, and std::runtime_error is thrown.
    void commit() override;

    const std::string& path() const { return path_; }

private:
    LocalStorageStore(std::shared_ptr<StorageArea> area, std::string path, std::map<std::string, int32_t> rows,
                      std::string text);

    std::shared_ptr<StorageArea> area_;
    std::string path_;
    std::string key_;
    std::map<std::string, int32_t> committed_;
    std::map<std::string, int32_t> pending_;
    // The item as this store last read or wrote it.
    std::string text_;
};

} // namespace rt
