/*
 * Records a quit request and vets web addresses before they are opened. Each openUrl() call asks
 * whyNotWebAddress() first, and a refused address never reaches opener_, which is
 * openWithDesktop() until setUrlOpener() replaces it.
 */
#include "platform/core/AppServices.h"

#include "platform/core/Log.h"
#include "platform/core/Quote.h"
#include "platform/core/Trace.h"

namespace rt {

AppServices::AppServices(Trace& trace, Log& log)
    : trace_(trace), log_(log), opener_([this](const std::string& url) { return openWithDesktop(url); }) {}

AppServices::~AppServices() { reapOpeners(); }

void AppServices::quit() {
    quit_ = true;
    trace_.event("quit");
}

std::string AppServices::whyNotWebAddress(const std::string& url) {
    if (url.size() > kMaxUrlBytes) return "longer than " + std::to_string(kMaxUrlBytes) + " bytes";
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    std::string::size_type hostStart;
    if (startsWith("https://")) hostStart = 8;
    else if (startsWith("http://")) hostStart = 7;
    else return "not an http:// or https:// address";
    // Unsigned, so that bytes of 0x80 and above are not negative and taken for control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return "it holds a space or a control character";
    // The host: what stands between the scheme and the path, less a user part and a port.
    std::string authority = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed host has colons of its own, so it ends at ']' instead: [::1]:80 gives [::1].
    // Without a ']', npos + 1 wraps to 0 and the host comes out empty, hence refused.
    std::string host = authority[0] == '[' ? authority.substr(0, authority.find(']') + 1)
                                           : authority.substr(0, authority.find(':'));
    if (host.empty() || host == "[]") return "it names no host";
    return "";
}

bool AppServices::openUrl(const std::string& url) {
    if (std::string why = whyNotWebAddress(url); !why.empty()) {
        // A refused address can be of any length, so the trace gets it clipped, with 2048 / 16 =
        // 128 as the limit.
        trace_.event("open_url_refused", {{"url", clipped(url, kMaxUrlBytes / 16)}, {"reason", why}});
        log_.warning("web address refused (" + why + "): " + inQuotes(url));
        return false;
    }
    trace_.event("open_url", {{"url", url}});
    if (opener_ && opener_(url)) return true;
    log_.warning("the web address " + inQuotes(url) + " could not be opened");
    return false;
}

} // namespace rt
