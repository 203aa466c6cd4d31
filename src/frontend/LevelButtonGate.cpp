/*
 * Opens or locks a level button by comparing the number in its object's name with the stored
 * progress.
 */
#include "frontend/LevelButtonGate.h"

#include <cctype>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Store.h"
#include "platform/ui/Button.h"

namespace {
constexpr int kMaxDigits = 9; // keeps the number inside a 32-bit integer

// Gives -1 unless the name is one to nine digits: "12" gives 12, while "3a", "-1" and an empty
// name are refused.
int DecimalName(const std::string& name) {
    if (name.empty() || name.size() > size_t(kMaxDigits)) return -1;
    int value = 0;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

int UnlockLevelButton(rt::Component& button, const char* unlockKey, std::string& nam, int& levelnum) {
    nam = button.object().name();
    levelnum = DecimalName(nam);
    // With 3 stored, buttons 0 to 3 open and 4 stays locked; a badly named button is always
    // locked.
    bool open = levelnum >= 0 && button.runtime().store().read(unlockKey) >= levelnum;
    if (levelnum < 0) button.runtime().log().warning("level button '" + button.object().path() + "' is not named by a level number");
    if (auto* b = button.object().getComponent<rt::Button>()) b->interactable = open;
    return levelnum;
}
