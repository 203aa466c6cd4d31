// A browser page's saved progress: its local storage. A page whose storage is missing or refused
// (turned off, a sandboxed frame) fails to start rather than fall back to a file that lives only
// in memory and would lose the progress at the tab's close.
#include "platform/store/PlayerStore.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

#include "platform/store/BrowserStorageArea.h"
#include "platform/store/LocalStorageStore.h"

namespace rt {

namespace {

EM_JS(int, localStorageThere, (), {
    try {
        return typeof localStorage !== "undefined" && localStorage ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

class PageStorage final : public PlayerStore {
public:
    std::unique_ptr<Store> open(const std::string& path, std::string* notice) override {
        if (!localStorageThere())
            throw std::runtime_error("cannot open the saved progress '" + path +
                                     "': this page may not keep data in the browser (its local storage is turned "
                                     "off or blocked)");
        return LocalStorageStore::open(std::make_shared<BrowserStorageArea>(), path, notice);
    }
    std::string fileNamedBy(const std::string&, const std::string&) const override { return ""; }
};

} // namespace

std::unique_ptr<PlayerStore> PlayerStore::browser() { return std::make_unique<PageStorage>(); }

} // namespace rt
