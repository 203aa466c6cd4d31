// Opening a page on the desktop: the desktop's opener program, started without a shell.
#include "platform/core/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace rt {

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
