#pragma once
// How a level's end shows and is told, the same in every mode: its panel comes up, the top
// banner goes, and the app around the game hears the outcome with the level and bus played.
// When an end counts, in what order, and what it pays stay each level controller's own rules.
#include "platform/core/Fwd.h"
#include "platform/core/Outcome.h"

class LevelEnd {
public:
    // The complete or failed panel shown, the top banner hidden.
    static void ShowPanel(rt::Runtime& runtime, rt::SceneObject& panel);
    // The outcome reported: "<scene> level <levelno>, bus <busno>".
    static void Tell(rt::Runtime& runtime, rt::Outcome::Result result, int levelno, int busno);
    // Both, in that order.
    static void Ended(rt::Runtime& runtime, rt::SceneObject& panel, rt::Outcome::Result result, int levelno, int busno);
};
