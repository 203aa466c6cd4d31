#include "platform/store/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace rt {

namespace fs = std::filesystem;

std::string DataDir::resolve(const std::string& explicitDir, const char* xdgDataHome, const char* home) {
    if (!explicitDir.empty()) return explicitDir;
    // The XDG rules say an empty or relative $XDG_DATA_HOME is to be ignored, not used from
    // whatever the current folder happens to be.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / "busgame").string();
    if (home && *home) return (fs::path(home) / ".local" / "share" / "busgame").string();
    throw std::runtime_error(
        "cannot find a folder for the saved progress: neither XDG_DATA_HOME nor HOME is set "
        "(use --data-dir to choose one)");
}

std::string DataDir::resolve(const std::string& explicitDir) {
    return resolve(explicitDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string DataDir::progressPath(const std::string& explicitDir) {
    return (fs::path(resolve(explicitDir)) / kProgressFile).string();
}

} // namespace rt
