#pragma once
#include <string>

namespace rt {

// Where the player's saved progress lives.
struct DataDir {
    static constexpr const char* kProgressFile = "progress.db";

    // The folder given with --data-dir if any, else $XDG_DATA_HOME/busgame, else
    // $HOME/.local/share/busgame. Throws std::runtime_error if none of them is available.
    static std::string resolve(const std::string& explicitDir);
    // The same rule with the environment passed in (nullptr for an unset variable).
    static std::string resolve(const std::string& explicitDir, const char* xdgDataHome, const char* home);

    // resolve(explicitDir) + "/progress.db".
    static std::string progressPath(const std::string& explicitDir);
};

} // namespace rt
