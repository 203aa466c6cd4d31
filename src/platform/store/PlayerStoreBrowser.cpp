// The browser build's saved progress: the page's local storage. Under node (the headless runner)
// there is no page and no localStorage, only the real files: the SQLite file there, as natively.
#include "platform/store/PlayerStore.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

#include "platform/store/BrowserStorageArea.h"
#include "platform/store/LocalStorageStore.h"
#include "platform/store/SqliteStore.h"

namespace rt {

namespace {

// 0: no page and no local storage (node); 1: local storage there; 2: a page whose storage is
// missing or refused (turned off, a sandboxed frame), which must not fall back to a file that
// lives only in memory and would lose the progress at the tab's close.
EM_JS(int, localStorageKind, (), {
    try {
        if (typeof localStorage !== "undefined" && localStorage) return 1;
    } catch (e) {
        return 2;
    }
    return typeof window === "undefined" ? 0 : 2;
});

} // namespace

std::unique_ptr<Store> PlayerStore::open(const std::string& path, std::string* notice) {
    switch (localStorageKind()) {
    case 0:
        return SqliteStore::open(path, notice);
    case 1:
        return LocalStorageStore::open(std::make_shared<BrowserStorageArea>(), path, notice);
    default:
        throw std::runtime_error("cannot open the saved progress '" + path +
                                 "': this page may not keep data in the browser (its local storage is turned off "
                                 "or blocked)");
    }
}

std::string PlayerStore::fileNamedBy(const std::string& path, const std::string& other) {
    return localStorageKind() == 0 ? SqliteStore::fileNamedBy(path, other) : std::string();
}

} // namespace rt
