#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fwd.h"

namespace rt {

// What the game may ask of the app around it: to quit, and to open a web page.
class AppServices {
public:
    // How a page is opened; the default starts the desktop's browser opener without a shell.
    using UrlOpener = std::function<bool(const std::string& url)>;

    explicit AppServices(Trace& trace);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    void quit();
    bool quitRequested() const { return quit_; }

    // Only http:// and https:// addresses without spaces or control characters are opened;
    // anything else is refused (returns false) and logged in the trace.
    bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url);
    void setUrlOpener(UrlOpener o) { opener_ = std::move(o); }
    // Starts the desktop's opener (xdg-open) and returns at once: the frame loop never waits for
    // it. False only when it could not be started. `openerProgram` is for tests.
    bool openWithDesktop(const std::string& url, const char* openerProgram = "xdg-open");

private:
    // Openers that have finished are reaped without waiting, so none stays a zombie for long.
    void reapOpeners();

    Trace& trace_;
    bool quit_ = false;
    UrlOpener opener_;
    std::vector<pid_t> openers_; // started and not yet reaped
};

} // namespace rt
