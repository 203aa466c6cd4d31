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

    AppServices(Trace& trace, Log& log);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    void quit();
    bool quitRequested() const { return quit_; }

    // Longer addresses are refused: no page of this game needs one, and the desktop's opener
    // could not be given one of 128 KB at all.
    static constexpr size_t kMaxUrlBytes = 2048;

    // Only http:// and https:// addresses with a host, without spaces or control characters and
    // at most kMaxUrlBytes long, are opened (traced as "open_url", then handed to the opener).
    // Anything else is refused: traced as "open_url_refused" with the reason, and a warning in
    // the log. An opener that fails is told in the log too. False unless the opener took it.
    bool openUrl(const std::string& url);
    static bool isWebAddress(const std::string& url) { return whyNotWebAddress(url).empty(); }
    // Why `url` is not an address the game opens; "" when it is one.
    static std::string whyNotWebAddress(const std::string& url);
    void setUrlOpener(UrlOpener o) { opener_ = std::move(o); }
    // Starts the desktop's opener (xdg-open) and returns at once: the frame loop never waits for
    // it. False only when it could not be started. `openerProgram` is for tests.
    bool openWithDesktop(const std::string& url, const char* openerProgram = "xdg-open");

private:
    // Openers that have finished are reaped without waiting, so none stays a zombie for long.
    void reapOpeners();

    Trace& trace_;
    Log& log_;
    bool quit_ = false;
    UrlOpener opener_;
    std::vector<pid_t> openers_; // started and not yet reaped
};

} // namespace rt
