#include "platform/core/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "platform/core/Trace.h"

extern char** environ;

namespace rt {

AppServices::AppServices(Trace& trace) : trace_(trace), opener_(&AppServices::openWithDesktop) {}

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
    return opener_ ? opener_(url) : false;
}

bool AppServices::openWithDesktop(const std::string& url) {
    // posix_spawnp with an argument vector: the address is never seen by a shell.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // xdg-open hands the page to the browser and exits quickly; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace rt
