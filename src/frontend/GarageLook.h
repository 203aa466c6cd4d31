#pragma once
// A bus on display in a garage that serves more than one mode, dressed as each of those modes'
// levels drive it: one child look per mode (the hurdle course drives it as a hurdle bus in its
// paint, the coin course as a stunt bus in its own). While the garage serves one of the named
// modes, that mode's look is shown and the others hidden; while it serves none, they stay as
// they are.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fwd.h"

class MenuManager;

class GarageLook : public rt::Component {
public:
    rt::Ref<MenuManager> Menu;
    std::vector<std::string> Modes;            // mode buttons ("M2", "M3")
    std::vector<rt::Ref<rt::SceneObject>> Looks; // one per entry of Modes

    void wake() override;
    void update() override;

    static void describe(rt::TypeBuilder<GarageLook>& t);
};
