#pragma once
// Angles for the scene builders. The kit links nothing of the game, so it keeps its own pi.
namespace scenekit {

inline constexpr double kPi = 3.14159265358979323846;

} // namespace scenekit
