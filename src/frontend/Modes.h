#pragma once
// The game's modes, one row each: what tells one mode from another wherever the game names its
// modes (the mode selection's button, the garage it opens, its level selection and level
// buttons, the selection value its level is chosen in, the scene that level loads, the saved
// keys of its progress and of its "Next"). The front end, the level controllers, the command
// line's selection and the campaign read the rows; what a mode does in its levels (what counts
// as an end, what it pays) stays with its controller. A new mode is a new row here, a level
// scene with its controller, a level selection in the front-end scene and its level buttons.
#include <string>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"

class BusStats;
class GarageCard;
class MenuManager;
class Selection;

// The garage lists of the front end: the route buses (MenuManager::CarSel) and the buses the
// courses share (MenuManager::CarSel1).
enum class GarageList { Route, Shared };

struct Mode {
    const char* button;                                     // "M1": on the mode selection
    const char* scene;                                      // its level scene, loaded by name
    const char* unlockKey;                                  // saved highest open level
    int Selection::*levelSlot;                              // where its level is selected
    const char* levelPanel;                                 // its level selection's object name
    rt::Ref<rt::SceneObject> MenuManager::*levelPanelField; // ... and MenuManager's field for it
    bool MenuManager::*modeFlag;                            // set while its garage serves it
    const char* nextFlag;                                   // written 1 by "Next" in its level
    GarageList garage;                                      // the buses its garage sells
    std::vector<rt::Ref<BusStats>> GarageCard::*garageStats; // ... and how each drives here
    int levelCount;                                         // its levels (and level buttons)
    // A level's best result, saved under bestKey followed by the level's index; higher is
    // better in every mode. bestText is what its level button shows of it.
    const char* bestKey;
    std::string (*bestText)(int best);

    // The level of this mode that the running game has selected.
    int SelectedLevel(rt::Runtime& runtime) const;
    std::string BestKey(int level) const { return bestKey + std::to_string(level); }
};

class Modes {
public:
    // In the order the mode selection offers them.
    static const std::vector<Mode>& All();
    static const Mode& Route();  // mode 1
    static const Mode& Hurdle(); // mode 2
    static const Mode& Coins();  // mode 3

    // The row with this button name, or nullptr.
    static const Mode* ForButton(const std::string& button);
};
