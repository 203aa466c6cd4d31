/*
 * Keeps string keys with 32-bit values in memory and mirrors them as one text item in a storage
 * area. open() decodes the item, copies damaged text to a free name, and writes the encoded rows
 * back before building the store. Writes gather in pending_, which lookups consult before
 * committed_; commit() merges the two and replaces the item. text_ must match the stored item
 * exactly, because commit() compares against it before writing.
 */
#include "platform/store/LocalStorageStore.h"

#include <stdexcept>

#include "platform/store/ProgressText.h"

namespace rt {

std::unique_ptr<LocalStorageStore> LocalStorageStore::open(std::shared_ptr<StorageArea> area, const std::string& path,
                                                           std::string* notice) {
    if (notice) notice->clear();
    const std::string key = ProgressText::itemKey(path);
    std::optional<std::string> found;
    try {
        found = area->getItem(key);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("cannot open the saved progress '" + path + "': " + e.what());
    }

    // A missing item decodes like an empty one: no rows and no damage, so a first run starts fresh
    // without a notice.
    ProgressText::Decoded decoded = ProgressText::decode(found.value_or(""));
    std::string kept;
    if (!decoded.damage.empty()) {
        // The first name free of any item, so that no earlier kept store is ever overwritten.
        for (int n = 1;; ++n) {
            kept = ProgressText::keptPath(path, n);
            try {
                // With an item already at ".corrupt-1", the loop goes on to ".corrupt-2". The copy
                // comes before the setItem() below, which replaces the damaged text under key.
                if (area->getItem(ProgressText::itemKey(kept))) continue;
                area->copyItem(key, ProgressText::itemKey(kept));
            } catch (const std::runtime_error& e) {
                throw std::runtime_error("cannot move the unreadable saved progress '" + path + "' aside to '" + kept +
                                         "': " + e.what());
            }
            break;
        }
    }

    // Written at once, healthy or fresh: storage that takes no writes shows now rather than when
    // a level ends.
    std::string text = ProgressText::encode(decoded.rows);
    try {
        area->setItem(key, text);
    } catch (const std::runtime_error& e) {
        if (kept.empty()) throw std::runtime_error("cannot open the saved progress '" + path + "': " + e.what());
        throw std::runtime_error("cannot create the saved progress '" + path + "': " + e.what() +
                                 " (the unreadable earlier one was kept as '" + kept + "')");
    }
    if (!kept.empty() && notice)
        *notice = "The saved progress '" + path + "' could not be used (" + decoded.damage + "). It was kept as '" +
                  kept + "' and a fresh one was started.";
    return std::unique_ptr<LocalStorageStore>(
        new LocalStorageStore(std::move(area), path, std::move(decoded.rows), std::move(text)));
}

// key_ is built from the member path_, since the parameter has been moved from by then; path_ must
// stay declared before key_.
LocalStorageStore::LocalStorageStore(std::shared_ptr<StorageArea> area, std::string path,
                                     std::map<std::string, int32_t> rows, std::string text)
    : area_(std::move(area)), path_(std::move(path)), key_(ProgressText::itemKey(path_)),
      committed_(std::move(rows)), text_(std::move(text)) {}

bool LocalStorageStore::exists(const std::string& key) const {
    return pending_.count(key) != 0 || committed_.count(key) != 0;
}

int32_t LocalStorageStore::read(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (auto it = committed_.find(key); it != committed_.end()) return it->second;
    return 0;
}

void LocalStorageStore::write(const std::string& key, int32_t value) {
    pending_[key] = value;
    // Called once the value is in pending_, so a read of the key made during the notification gets
    // the new value.
    notifyWrite(key, value);
}

void LocalStorageStore::commit() {
    if (pending_.empty()) return;
    auto fail = [this](const std::string& why) {
        return std::runtime_error("cannot save progress to '" + path_ + "' (committing): " + why);
    };
    std::optional<std::string> now;
    try {
        now = area_->getItem(key_);
    } catch (const std::runtime_error& e) {
        throw fail(e.what());
    }
    // A removed item fails here too, since an empty optional never equals a string.
    if (now != text_)
        throw fail("another tab of the game has written it since this one read it; close the other tab and "
                   "reload this one");

    // The merge works on a copy, so a failed setItem() leaves the members untouched. Committed a=1
    // with pending a=2 and b=3 gives a=2 and b=3.
    std::map<std::string, int32_t> rows = committed_;
    for (const auto& [key, value] : pending_) rows[key] = value;
    std::string text = ProgressText::encode(rows);
    try {
        area_->setItem(key_, text);
    } catch (const std::runtime_error& e) {
        throw fail(e.what());
    }
    committed_ = std::move(rows);
    text_ = std::move(text);
    pending_.clear();
}

} // namespace rt
