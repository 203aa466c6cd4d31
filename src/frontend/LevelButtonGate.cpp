/*
 * Opens or locks a level button by comparing the number in its object's name with the progress
 * stored for the mode, and fills its optional "Best" label.
 */
#include "frontend/LevelButtonGate.h"

#include <cctype>

#include "frontend/Modes.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
constexpr int kMaxDigits = 9; // keeps the number inside a 32-bit integer
const char* const kBestLabel = "Best";

// Gives -1 for anything but one to nine digits: "12" gives 12, "1a" gives -1.
int DecimalName(const std::string& name) {
    if (name.empty() || name.size() > size_t(kMaxDigits)) return -1;
    int value = 0;
    for (char c : name) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

int UnlockLevelButton(rt::Component& button, const Mode& mode, std::string& nam, int& levelnum) {
    rt::Store& store = button.runtime().store();
    nam = button.object().name();
    levelnum = DecimalName(nam);
    // A stored value of 4 opens levels up to 4. A badly named button stays locked.
    bool open = levelnum >= 0 && store.read(mode.unlockKey) >= levelnum;
    if (levelnum < 0) button.runtime().log().warning("level button '" + button.object().path() + "' is not named by a level number");
    if (auto* b = button.object().getComponent<rt::Button>()) b->interactable = open;
    rt::SceneObject* best = button.object().findChild(kBestLabel);
    if (rt::Text* label = best ? best->getComponent<rt::Text>() : nullptr) {
        // Without a stored best the label is emptied, so no default value is shown as a result.
        const bool kept = levelnum >= 0 && store.exists(mode.BestKey(levelnum));
        label->text = kept ? mode.bestText(store.read(mode.BestKey(levelnum))) : "";
    }
    return levelnum;
}
