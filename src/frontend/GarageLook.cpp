/*
 * Checks the pairing of modes and looks once on waking, then on each update reads the menu's mode
 * flags and shows the matching look. The update relies on that check and does not test the mode
 * lookup for null.
 */
#include "frontend/GarageLook.h"

#include "frontend/MenuManager.h"
#include "frontend/Modes.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

void GarageLook::wake() {
    // A scene that pairs the lists wrongly would show one mode's bus in another's garage.
    if (Modes.size() != Looks.size())
        throw rt::FatalError("GarageLook of '" + object().path() + "': " + std::to_string(Modes.size()) + " Modes for " +
                             std::to_string(Looks.size()) + " Looks");
    // Before "::" the name Modes is not the field of this class, because C++ ignores data members
    // there.
    for (const std::string& button : Modes)
        if (!Modes::ForButton(button))
            throw rt::FatalError("GarageLook of '" + object().path() + "': no mode '" + button + "'");
}

void GarageLook::update() {
    int served = -1;
    // If several flags are set, the last matching entry wins.
    for (size_t i = 0; i < Modes.size(); ++i)
        if ((*Menu).*(Modes::ForButton(Modes[i])->modeFlag)) served = int(i);
    if (served < 0) return;
    for (size_t i = 0; i < Looks.size(); ++i) {
        rt::SceneObject& look = *rt::listEntry(Looks, int(i), "GarageLook.Looks");
        // Only a look whose state differs is switched, so nothing is toggled on frames without a
        // change.
        if (look.activeSelf() != (int(i) == served)) look.setActive(int(i) == served);
    }
}

void GarageLook::describe(rt::TypeBuilder<GarageLook>& t) {
    t.field("Menu", &GarageLook::Menu);
    t.field("Modes", &GarageLook::Modes);
    t.field("Looks", &GarageLook::Looks);
}
