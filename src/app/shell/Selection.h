#pragma once
#include <optional>
#include <string>

#include "platform/core/Fwd.h"

namespace shell {

// The command line's --level and --bus, handed to the game the way the front end hands over
// the player's choice: as the running game's selection (progress/Selection.h).
struct Selection {
    // --level sets the selected level of every mode (the scene decides which mode reads it);
    // --bus sets the selected bus. Values not given stay as they are (0 at start).
    static void apply(rt::Runtime& runtime, std::optional<int> level, std::optional<int> bus);

    // The first scene, built but not yet woken: a --level or --bus that the scene's level
    // controller has no entry for is bad input. Returns the message naming the valid range, or
    // "" when the selection fits (or the scene has no level controller).
    static std::string outOfRange(rt::Scene& scene, std::optional<int> level, std::optional<int> bus);
};

} // namespace shell
