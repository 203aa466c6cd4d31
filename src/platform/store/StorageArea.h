#pragma once
#include <optional>
#include <string>

namespace rt {

// A browser's key-value storage (window.localStorage) as the store sees it: text items under text
// keys, each setItem() durable when it returns. The browser binding is BrowserStorageArea; tests
// give an area of their own.
class StorageArea {
public:
    virtual ~StorageArea() = default;

    // The item under `key`, or nullopt when there is none. Throws std::runtime_error with the
    // browser's reason when the page may not read its storage at all.
    virtual std::optional<std::string> getItem(const std::string& key) const = 0;
    // Throws std::runtime_error with the browser's reason (the page's quota is full, storage is
    // turned off), leaving the item as it was.
    virtual void setItem(const std::string& key, const std::string& value) = 0;
    // Copies the item under `from` to `to` exactly as the browser holds it (text that does not
    // survive a round trip through UTF-8 included). Throws like setItem().
    virtual void copyItem(const std::string& from, const std::string& to) = 0;
};

} // namespace rt
