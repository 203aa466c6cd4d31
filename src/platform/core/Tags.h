#pragma once
// Tags the runtime's kits look for. The player's bus carries "Player"; the vehicle kit, the
// chase camera and the window's HUD find it by that tag.
namespace rt {

inline constexpr const char* kPlayerTag = "Player";

} // namespace rt
