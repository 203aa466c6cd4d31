#pragma once
// The selection: the player's level and bus choice, carried from the front end to the level
// controller of the chosen mode across the scene change. In memory only, 0 when the app starts,
// kept across scene loads for as long as the app runs, never saved. It belongs to the running
// game (one per runtime), so every level reads the choice as a value and a fresh runtime starts
// with a fresh choice.
#include "platform/core/Fwd.h"
#include "platform/core/System.h"

class Selection : public rt::System {
public:
    explicit Selection(rt::Runtime&) {}

    // The selection of the running game, made on first use.
    static Selection& Of(rt::Runtime& runtime);

    int Level_num = 0;  // mode-1 level
    int Level_num1 = 0; // mode-2 level
    int Level_num2 = 0; // mode-3 level
    int Carnum = 0;     // bus index in CarSel (mode 1) or CarSel1 (modes 2 and 3)
};
