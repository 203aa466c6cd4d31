#pragma once
#include <functional>
#include <string>

namespace rt {

class Trace;

// What the game may ask of the app around it: to quit, and to open a web page.
class AppServices {
public:
    // How a page is opened; the default starts the desktop's browser opener without a shell.
    using UrlOpener = std::function<bool(const std::string& url)>;

    explicit AppServices(Trace& trace);

    void quit();
    bool quitRequested() const { return quit_; }

    // Only http:// and https:// addresses without spaces or control characters are opened;
    // anything else is refused (returns false) and logged in the trace.
    bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    void setUrlOpener(UrlOpener o) { opener_ = std::move(o); }
    static bool openWithDesktop(const std::string& url);

private:
    Trace& trace_;
    bool quit_ = false;
    UrlOpener opener_;
};

} // namespace rt
