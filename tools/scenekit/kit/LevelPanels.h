#pragma once
// The panels every level scene shows over play — paused, complete, failed — with the level
// controller's Resume / Next / Restart / Menu calls and the ad hooks on them. One place, so the
// three modes' panels stay alike for the player and for the ads. Keys: Esc resumes, Enter
// goes on to the next level, R restarts, H goes to the menu (the gamepad's Start, A, X, Y).
#include <functional>
#include <string>

#include "kit/UiWidgets.h"

namespace scenekit {

// The level controller's button call for an argument of its UI function ("Resume", "Menu", ...).
using PanelCall = std::function<Json(const std::string&)>;

// Restart and Menu, one under the other from `top`, named `prefix` + "Restart" / "Menu".
void restartAndMenu(SceneWriter& w, Id panel, const std::string& prefix, double top, const PanelCall& call);

Id pausedPanel(SceneWriter& w, Id canvas, const PanelCall& call);
// With `earnedLine`, the reward's rule moves up a little and an empty line "Earned" under it
// takes what the level paid (its controller writes it).
Id completePanel(SceneWriter& w, Id canvas, const std::string& title, const std::string& reward, double rewardSize,
                 const PanelCall& call, bool earnedLine = false);
// The failed panel's line under its title, empty until the level controller says why
// (its FailedReason), named "Reason".
Id failedReason(SceneWriter& w, Id panel, UiRect r);
// The failed panel with its reason line, Restart and Menu; a mode with continues builds its own.
Id failedPanel(SceneWriter& w, Id canvas, const PanelCall& call);

} // namespace scenekit
