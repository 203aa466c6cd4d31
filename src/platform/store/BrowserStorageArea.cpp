// window.localStorage through EM_JS. A call leaves its text (an item or an exception's message)
// in Module.busgameStorageText and returns its UTF-8 length; takeText() copies it out.
#include "platform/store/BrowserStorageArea.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

namespace rt {

namespace {

constexpr int kMissing = -1;
constexpr int kOk = -1;

// The item's length, kMissing, or -(2 + the exception message's length).
EM_JS(int, storageGet, (const char* key), {
    var text;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        Module.busgameStorageText = String(e);
        return -2 - lengthBytesUTF8(Module.busgameStorageText);
    }
    if (text === null) return -1;
    Module.busgameStorageText = text;
    return lengthBytesUTF8(text);
});

// kOk, or the exception message's length.
EM_JS(int, storageSet, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return -1;
    } catch (e) {
        Module.busgameStorageText = String(e);
        return lengthBytesUTF8(Module.busgameStorageText);
    }
});

// kOk, or the exception message's length. A missing item copies as missing.
EM_JS(int, storageCopy, (const char* from, const char* to), {
    try {
        var text = localStorage.getItem(UTF8ToString(from));
        if (text !== null) localStorage.setItem(UTF8ToString(to), text);
        return -1;
    } catch (e) {
        Module.busgameStorageText = String(e);
        return lengthBytesUTF8(Module.busgameStorageText);
    }
});

EM_JS(void, storageTake, (char* out, int size), {
    stringToUTF8(Module.busgameStorageText, out, size);
    Module.busgameStorageText = undefined;
});

std::string takeText(int length) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    storageTake(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

std::optional<std::string> BrowserStorageArea::getItem(const std::string& key) const {
    int got = storageGet(key.c_str());
    if (got == kMissing) return std::nullopt;
    if (got < kMissing) throw std::runtime_error(takeText(-2 - got));
    return takeText(got);
}

void BrowserStorageArea::setItem(const std::string& key, const std::string& value) {
    if (int got = storageSet(key.c_str(), value.c_str()); got != kOk) throw std::runtime_error(takeText(got));
}

void BrowserStorageArea::copyItem(const std::string& from, const std::string& to) {
    if (int got = storageCopy(from.c_str(), to.c_str()); got != kOk) throw std::runtime_error(takeText(got));
}

} // namespace rt
