#include "platform/core/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Trace.h"

extern char** environ;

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
    return opener_ ? opener_(url) : false;
}

bool AppServices::openWithDesktop(const std::string& url, const char* openerProgram) {
    reapOpeners();
    // posix_spawnp with an argument vector: the address is never seen by a shell.
    std::vector<char*> argv = {const_cast<char*>(openerProgram), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, openerProgram, nullptr, nullptr, argv.data(), environ) != 0) return false;
    openers_.push_back(pid);
    return true;
}

void AppServices::reapOpeners() {
    openers_.erase(std::remove_if(openers_.begin(), openers_.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   openers_.end());
}

} // namespace rt
