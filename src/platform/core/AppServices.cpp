/*
 * Keeps a quit request as a flag to be polled, and filters page addresses before passing them to a
 * replaceable opener, by default openWithDesktop.
 */
#include "platform/core/AppServices.h"

#include <cctype>

#include "platform/core/Trace.h"

namespace rt {

AppServices::AppServices(Trace& trace)
    : trace_(trace), opener_([this](const std::string& url) { return openWithDesktop(url); }) {}

AppServices::~AppServices() { reapOpeners(); }

void AppServices::quit() {
    quit_ = true;
    trace_.event("quit");
}

bool AppServices::isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    std::string::size_type hostStart;
    if (startsWith("https://")) hostStart = 8;
    else if (startsWith("http://")) hostStart = 7;
    else return false;
    if (url.size() <= hostStart) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool AppServices::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        trace_.event("open_url_refused", {{"url", url}});
        return false;
    }
    trace_.event("open_url", {{"url", url}});
    // With an empty opener the request is still traced, but the result is false.
    return opener_ ? opener_(url) : false;
}

} // namespace rt
