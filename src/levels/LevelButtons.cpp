/*
 * Maps button names to scene loads, pausing and a store write, and passes banner requests to the
 * ad facade. It keeps no state, so callers supply the panel and key.
 */
#include "levels/LevelButtons.h"

#include "ads/ADManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Store.h"

bool LevelButtons::Handle(rt::Runtime& runtime, const std::string& name, rt::SceneObject& pausedPanel,
                          const char* nextKey) {
    if (name == "Restart") {
        // The time scale stays as it is, 0 after "Pause", until the reloaded level's controller
        // sets it.
        runtime.requestLoad(runtime.activeSceneName());
    } else if (name == "Menu") {
        runtime.requestLoad(kFrontEndBuildIndex);
    } else if (name == "Pause") {
        pausedPanel.setActive(true);
        SetTopBanner(runtime, false);
        runtime.setTimeScale(0);
    } else if (name == "Resume") {
        pausedPanel.setActive(false);
        runtime.setTimeScale(1);
        SetTopBanner(runtime, true);
    } else if (name == "Next") {
        // Written before the load is requested, so the front end finds the key when it opens.
        runtime.store().write(nextKey, 1);
        runtime.requestLoad(kFrontEndBuildIndex);
    } else {
        return false;
    }
    return true;
}

void LevelButtons::SetTopBanner(rt::Runtime& runtime, bool shown) {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime);
    if (!ads.alive()) return;
    if (shown) ads->ShowSmartTopBanner();
    else ads->HideSmartTopBanner();
}
