#pragma once
#include <optional>

namespace shell {

// The command line's --level and --bus, handed to the game the way the front end hands over
// the player's choice: as the class-wide selection values of MenuManager.
struct Selection {
    // --level sets the selected level of all three modes (the scene decides which mode reads
    // it); --bus sets the selected bus. Values not given stay as they are (0 at start).
    static void apply(std::optional<int> level, std::optional<int> bus);
};

} // namespace shell
