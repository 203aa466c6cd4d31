// Opening a page from the browser build: a new tab of the browser the game runs in. Under node
// (the headless runner) there is no browser, so nothing opens.
#include "platform/core/AppServices.h"

#include <emscripten/emscripten.h>

namespace rt {

namespace {

EM_JS(int, openInNewTab, (const char* url), {
    if (typeof window === "undefined" || !window.open) return 0;
    return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
});

} // namespace

bool AppServices::openWithDesktop(const std::string& url, const char*) { return openInNewTab(url.c_str()) != 0; }

void AppServices::reapOpeners() {}

} // namespace rt
