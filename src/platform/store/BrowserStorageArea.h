#pragma once
#include "platform/store/StorageArea.h"

namespace rt {

// The page's window.localStorage (browser build only). The browser's exceptions (a full quota,
// storage refused) become std::runtime_error with the exception's name and message.
class BrowserStorageArea final : public StorageArea {
public:
    std::optional<std::string> getItem(const std::string& key) const override;
    void setItem(const std::string& key, const std::string& value) override;
    void copyItem(const std::string& from, const std::string& to) override;
};

} // namespace rt
