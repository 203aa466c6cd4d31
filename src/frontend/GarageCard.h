#pragma once
// The card beside the bus on display in the garage: its name, whether it is owned and the one
// last selected, and four stats as a number and a bar (top speed, acceleration, handling,
// capacity) read from the vehicle that bus is in the mode the garage serves. MenuManager shows
// it each time the bus on display or its ownership changes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

class BusStats;
struct Mode;

class GarageCard : public rt::Component {
public:
    rt::Ref<rt::Text> BusName;
    rt::Ref<rt::Text> Mark; // "Selected", "Owned" or "For sale"
    // One per bus of the mode's garage list, in list order (frontend/Modes.h says whose).
    std::vector<rt::Ref<BusStats>> Stats;  // mode 1
    std::vector<rt::Ref<BusStats>> Stats1; // mode 2
    std::vector<rt::Ref<BusStats>> Stats2; // mode 3
    // Top speed, acceleration, handling, capacity: the number, and the bar's fill, whose
    // width is its share of BarWidth.
    std::vector<rt::Ref<rt::Text>> Values;
    std::vector<rt::Ref<rt::Panel>> Bars;
    float BarWidth = 300;

    static constexpr int kStatCount = 4;

    void Show(const Mode& mode, int index, const std::string& name, bool owned, bool selected);

    static void describe(rt::TypeBuilder<GarageCard>& t);
};
