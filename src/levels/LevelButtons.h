#pragma once
// What the three level controllers' panels share: the buttons every mode has (Restart, Menu,
// Pause, Resume, Next) and the smart top banner shown while a level plays.
#include <string>

#include "platform/core/Fwd.h"

class LevelButtons {
public:
    // "Menu" and "Next" load the scene-list position that leads to the front end.
    static constexpr int kFrontEndBuildIndex = 0;

    // Carries out one of the shared buttons: "Restart" reloads the level's scene, "Menu" loads
    // the front end, "Pause" shows `pausedPanel` and stops game time, "Resume" undoes that,
    // "Next" writes `nextKey` 1 (the front end then opens the mode's level selection) and loads
    // the front end. False for any other name, which the controller handles or ignores.
    static bool Handle(rt::Runtime& runtime, const std::string& name, rt::SceneObject& pausedPanel,
                       const char* nextKey);

    // A level scene started on its own (headless runs) may have no facade; with no facade there
    // is no top banner, which is the same as a facade whose slots do not exist yet.
    static void SetTopBanner(rt::Runtime& runtime, bool shown);
};
