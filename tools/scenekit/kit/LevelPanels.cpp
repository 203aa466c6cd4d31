/*
 * Lays out the three panels from fixed rectangles on one canvas. Each builder makes its panel,
 * adds the texts and any button of its own, then has restartAndMenu place the last two buttons one
 * step further down. What a button does comes from the caller's PanelCall, so nothing here depends
 * on a particular level controller.
 */
#include "kit/LevelPanels.h"

namespace scenekit {
namespace {
// Panel backdrops: dark for a pause, green for a win, red for a loss.
constexpr V3 kPaused{0.08, 0.1, 0.14}, kComplete{0.06, 0.25, 0.12}, kFailed{0.3, 0.06, 0.06};
constexpr double kAlpha = 0.92;
// The y of 0 is a placeholder that buttonAt replaces. The x centres the button on 640, the middle
// of all three panels, so moving a panel sideways means moving this too.
constexpr UiRect kButton{540, 0, 200, 56};
// Button height 56 plus a gap of 14.
constexpr double kButtonStep = 70;

UiRect buttonAt(double top) { return {kButton.x, top, kButton.w, kButton.h}; }
} // namespace

void restartAndMenu(SceneWriter& w, Id panel, const std::string& prefix, double top, const PanelCall& call) {
    uiButton(w, panel, prefix + "Restart", buttonAt(top), "Restart", call("Restart"), "R");
    uiButton(w, panel, prefix + "Menu", buttonAt(top + kButtonStep), "Menu", call("Menu"), "H");
}

Id failedReason(SceneWriter& w, Id panel, UiRect r) { return uiText(w, panel, "Reason", r, "", 26); }

Id pausedPanel(SceneWriter& w, Id canvas, const PanelCall& call) {
    Id p = uiPanel(w, canvas, "PausedPanel", {440, 180, 400, 360}, kPaused, kAlpha, false);
    uiText(w, p, "Title", {460, 200, 360, 60}, "Paused", 36);
    uiButton(w, p, "Resume", buttonAt(280), "Resume", call("Resume"), "Escape");
    // Buttons stand at 280, 350 and 420; the last ends at 476, inside the panel's bottom edge at
    // 540.
    restartAndMenu(w, p, "Paused", 280 + kButtonStep, call);
    w.add(p, "CompAds", Json::object());
    return p;
}

Id completePanel(SceneWriter& w, Id canvas, const std::string& title, const std::string& reward, double rewardSize,
                 const PanelCall& call, bool earnedLine) {
    Id p = uiPanel(w, canvas, "CompletePanel", {390, 160, 500, 400}, kComplete, kAlpha, false);
    uiText(w, p, "Title", {410, 180, 460, 60}, title, 38);
    // Both layouts must end above the Next button at 320: the two lines run 236 to 272 and 272 to
    // 314, the single one 250 to 300.
    if (earnedLine) {
        uiText(w, p, "Reward", {410, 236, 460, 36}, reward, rewardSize);
        uiText(w, p, "Earned", {410, 272, 460, 42}, "", 30);
    } else {
        uiText(w, p, "Reward", {410, 250, 460, 50}, reward, rewardSize);
    }
    uiButton(w, p, "Next", buttonAt(320), "Next", call("Next"), "Enter");
    restartAndMenu(w, p, "Complete", 320 + kButtonStep, call);
    w.add(p, "GamePlayAds", Json::object());
    return p;
}

Id failedPanel(SceneWriter& w, Id canvas, const PanelCall& call) {
    Id p = uiPanel(w, canvas, "FailedPanel", {390, 180, 500, 340}, kFailed, kAlpha, false);
    uiText(w, p, "Title", {410, 200, 460, 60}, "Level failed", 38);
    failedReason(w, p, {410, 256, 460, 40});
    restartAndMenu(w, p, "Failed", 300, call);
    w.add(p, "GamePlayAds", Json::object());
    return p;
}

} // namespace scenekit
