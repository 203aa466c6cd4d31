/*
 * Fills the garage card for one bus from its BusStats. The mode picks the stats list and the index
 * picks the bus, then the texts and bar widths are written from two arrays in the same order as
 * Values and Bars. Nothing is cached, so Show must be called again after a change.
 */
#include "frontend/GarageCard.h"

#include "frontend/BusStats.h"
#include "frontend/Modes.h"
#include "platform/core/ListEntry.h"
#include "platform/scene/TypeRegistry.h"

namespace {
const rt::Color kSelectedColor{0.45f, 0.95f, 0.45f, 1};
const rt::Color kOwnedColor{1, 1, 1, 1};
const rt::Color kForSaleColor{1, 0.75f, 0.3f, 1};
} // namespace

void GarageCard::Show(const Mode& mode, int index, const std::string& name, bool owned, bool selected) {
    // garageStats is a pointer to a member, so the mode itself says which of this card's stats
    // lists is read.
    const BusStats& s = *rt::listEntry(this->*mode.garageStats, index, "GarageCard.Stats");
    BusName->text = name;
    // Selected is tested first, since a selected bus may be owned too.
    Mark->text = selected ? "Selected" : owned ? "Owned" : "For sale";
    Mark->color = selected ? kSelectedColor : owned ? kOwnedColor : kForSaleColor;
    const std::string values[kStatCount] = {std::to_string(int(s.TopSpeed())) + " km/h",
                                            std::to_string(s.Acceleration()) + "/10",
                                            std::to_string(s.Handling()) + "/10",
                                            std::to_string(s.Capacity()) + " seats"};
    // Ratings are divided by 10 to become shares: a rating of 7 gives 0.7, a bar 210 wide at a
    // BarWidth of 300.
    const float shares[kStatCount] = {s.TopSpeedShare(), float(s.Acceleration()) / 10, float(s.Handling()) / 10,
                                      s.CapacityShare()};
    for (int k = 0; k < kStatCount; ++k) {
        rt::listEntry(Values, k, "GarageCard.Values")->text = values[k];
        rt::listEntry(Bars, k, "GarageCard.Bars")->rect.w = BarWidth * shares[k];
    }
}

void GarageCard::describe(rt::TypeBuilder<GarageCard>& t) {
    t.field("BusName", &GarageCard::BusName);
    t.field("Mark", &GarageCard::Mark);
    t.field("Stats", &GarageCard::Stats);
    t.field("Stats1", &GarageCard::Stats1);
    t.field("Stats2", &GarageCard::Stats2);
    t.field("Values", &GarageCard::Values);
    t.field("Bars", &GarageCard::Bars);
    t.field("BarWidth", &GarageCard::BarWidth);
}
