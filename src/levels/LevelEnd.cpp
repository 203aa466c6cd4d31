/*
 * Puts a level's end on screen and then reports it: the panel appears, the top banner goes, and
 * the Outcome system gets one line of detail. It keeps no state, so a second call passes the
 * outcome on again.
 */
#include "levels/LevelEnd.h"

#include <string>

#include "levels/LevelButtons.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

void LevelEnd::ShowPanel(rt::Runtime& runtime, rt::SceneObject& panel) {
    panel.setActive(true);
    LevelButtons::SetTopBanner(runtime, false);
}

void LevelEnd::Tell(rt::Runtime& runtime, rt::Outcome::Result result, int levelno, int busno) {
    const std::string detail =
        runtime.activeSceneName() + " level " + std::to_string(levelno) + ", bus " + std::to_string(busno);
    rt::Outcome& outcome = runtime.system<rt::Outcome>();
    // Every result other than Completed is reported as a failure.
    if (result == rt::Outcome::Result::Completed) outcome.completed(detail);
    else outcome.failed(detail);
}

void LevelEnd::Ended(rt::Runtime& runtime, rt::SceneObject& panel, rt::Outcome::Result result, int levelno, int busno) {
    ShowPanel(runtime, panel);
    Tell(runtime, result, levelno, busno);
}

void LevelEnd::Say(rt::Ref<rt::Text>& label, const std::string& words) {
    if (label.alive()) label->text = words;
}

// The amount is written without digit grouping: 1500 gives "+ $1500".
std::string LevelEnd::EarnedText(long long cash) { return "+ $" + std::to_string(cash); }
