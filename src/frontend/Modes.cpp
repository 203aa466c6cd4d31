/*
 * Holds the one table of modes and the small functions that turn a saved best into button text.
 * Each row pairs saved keys and a scene name with member pointers into Selection, MenuManager and
 * GarageCard, so callers apply a row to their own object instead of branching by mode.
 */
#include "frontend/Modes.h"

#include "frontend/GarageCard.h"
#include "frontend/MenuManager.h"
#include "progress/Selection.h"

namespace {
constexpr int kLevelsPerMode = 10;

// The bests as a level button shows them, short enough for its width.
std::string TimeLeftText(int seconds) {
    // 125 seconds splits into 2 and 5 and reads "2:05 left"; the extra zero is added below 10.
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s) + " left";
}
std::string HitsToSpareText(int hits) { return std::to_string(hits) + " to spare"; }
std::string CoinsText(int coins) { return std::to_string(coins) + (coins == 1 ? " coin" : " coins"); }
} // namespace

int Mode::SelectedLevel(rt::Runtime& runtime) const { return Selection::Of(runtime).*levelSlot; }

const std::vector<Mode>& Modes::All() {
    // Built once, on first use, and const, so row addresses stay valid: MenuManager tells modes
    // apart by comparing them.
    static const std::vector<Mode> table = {
        {"M1", "GamePlay", "LevelsUnlocked", &Selection::Level_num, "LevelPanel", &MenuManager::LevelPanel,
         &MenuManager::M1, "isNext", GarageList::Route, &GarageCard::Stats, kLevelsPerMode,
         "BestTimeLeft", &TimeLeftText},
        {"M2", "SampleScene1", "LevelsUnlocked1", &Selection::Level_num1, "LevelPanel1", &MenuManager::LevelPanel1,
         &MenuManager::M2, "isNext1", GarageList::Shared, &GarageCard::Stats1, kLevelsPerMode,
         "BestHitsToSpare", &HitsToSpareText},
        {"M3", "SampleScene2", "LevelsUnlocked2", &Selection::Level_num2, "LevelPanel2", &MenuManager::LevelPanel2,
         &MenuManager::M3, "isNext2", GarageList::Shared, &GarageCard::Stats2, kLevelsPerMode,
         "BestCoins", &CoinsText},
    };
    return table;
}

// These three go by position, so reordering the rows changes what they return.
const Mode& Modes::Route() { return All()[0]; }
const Mode& Modes::Hurdle() { return All()[1]; }
const Mode& Modes::Coins() { return All()[2]; }

const Mode* Modes::ForButton(const std::string& button) {
    for (const Mode& m : All())
        if (button == m.button) return &m;
    return nullptr;
}
