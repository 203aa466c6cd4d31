#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Fwd.h"

namespace rt {

// Where the player's settings are kept: the file settings.json in the data folder (the desktop),
// or an item of a page's local storage (a page's files live only in memory and go with the tab).
// Each executable picks one (src/app/window/Backends*.cpp); Settings::load and save use it.
class SettingsPlace {
public:
    virtual ~SettingsPlace() = default;

    // How a message names the place: "settings file /home/.../settings.json".
    virtual std::string where() const = 0;
    // The text kept there, or nullopt when nothing is. Throws std::runtime_error with the reason
    // when it cannot be read.
    virtual std::optional<std::string> read() = 0;
    // Replaces the text in one step. Throws std::runtime_error with the reason.
    virtual void write(const std::string& text) = 0;
    // Keeps the unusable text aside (settings.json.bad) so the player can look at it, and says
    // what it was kept as. Throws std::runtime_error with the reason.
    virtual std::string keepAside() = 0;

    // settings.json in the folder `dir`, which write() makes when it is missing.
    static std::unique_ptr<SettingsPlace> folder(const std::string& dir);
    // The local-storage item "busgame:" + `dir`/settings.json (the progress's key scheme, so two
    // data folders never mix).
    static std::unique_ptr<SettingsPlace> storage(std::shared_ptr<StorageArea> area, const std::string& dir);
};

} // namespace rt
