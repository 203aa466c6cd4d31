#pragma once
#include <optional>
#include <string>

namespace rt {
class Scene;
}

namespace shell {

// The command line's --level and --bus, handed to the game the way the front end hands over
// the player's choice: as the class-wide selection values of MenuManager.
struct Selection {
    // --level sets the selected level of all three modes (the scene decides which mode reads
    // it); --bus sets the selected bus. Values not given stay as they are (0 at start).
    static void apply(std::optional<int> level, std::optional<int> bus);

    // The first scene, built but not yet woken: a --level or --bus that the scene's level
    // controller has no entry for is bad input. Returns the message naming the valid range, or
    // "" when the selection fits (or the scene has no level controller).
    static std::string outOfRange(rt::Scene& scene, std::optional<int> level, std::optional<int> bus);
};

} // namespace shell
