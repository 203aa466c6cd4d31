#pragma once
// How a level's end shows and is told, the same in every mode: its panel comes up, the top
// banner goes, and the app around the game hears the outcome with the level and bus played.
// Beside the panels' own titles, a failed panel says why the level failed and a complete panel
// what it paid, in the labels the scene gives for them (a scene without them shows neither).
// When an end counts, in what order, and what it pays stay each level controller's own rules.
#include <string>

#include "platform/core/Fwd.h"
#include "platform/core/Outcome.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class LevelEnd {
public:
    // Why a level failed, as its failed panel says it under "Level failed". Short enough for
    // one line of the panel at the size a phone reads.
    static constexpr const char* kTimeUp = "The time ran out";
    static constexpr const char* kOutOfFuel = "Out of fuel, then out of time";
    static constexpr const char* kDamage = "The bus hit the road works";
    static constexpr const char* kThirdHit = "A third hurdle hit";
    static constexpr const char* kRivalFirst = "The rival van finished first";
    static constexpr const char* kInTheWater = "The bus went into the water";
    static constexpr const char* kIntoTheGap = "The bus fell into the gap";
    static constexpr const char* kOverTheEdge = "The bus went over the edge";
    static constexpr const char* kOffTheCourse = "The bus left the course";

    // The complete or failed panel shown, the top banner hidden.
    static void ShowPanel(rt::Runtime& runtime, rt::SceneObject& panel);
    // The outcome reported: "<scene> level <levelno>, bus <busno>".
    static void Tell(rt::Runtime& runtime, rt::Outcome::Result result, int levelno, int busno);
    // Both, in that order.
    static void Ended(rt::Runtime& runtime, rt::SceneObject& panel, rt::Outcome::Result result, int levelno, int busno);

    // Writes `words` into a panel's label before the panel shows, so the label's first frame
    // on screen already reads them. Nothing when the scene has no such label.
    static void Say(rt::Ref<rt::Text>& label, const std::string& words);
    // What a completion paid, for the complete panel: "+ $60".
    static std::string EarnedText(long long cash);
};
