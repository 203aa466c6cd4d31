#pragma once
// The front end's controller. Its class-wide values are the selection that carries the
// player's level and bus choice into the level scene across the scene change.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rt {
template <class T> class TypeBuilder;
}

class MenuManager : public rt::Component {
public:
    // The selection: in memory only, 0 at app start, kept across scene loads.
    static int Level_num;  // mode-1 level
    static int Level_num1; // mode-2 level
    static int Level_num2; // mode-3 level
    static int Carnum;     // bus index in CarSel (mode 1) or CarSel1 (modes 2 and 3)

    std::vector<rt::Ref<rt::SceneObject>> CarSel;  // garage buses of mode 1
    std::vector<rt::Ref<rt::SceneObject>> CarSel1; // garage buses of modes 2 and 3
    bool M1 = false, M2 = false, M3 = false;       // the mode the garage serves

    // Saved keys created when missing, first buses owned, mode flags cleared. Runs when the
    // front-end scene loads, before any other front-end work.
    void MenuStartDefaults();

    // A bus's ownership key: its display object's name followed by "IsUnLock".
    static std::string OwnershipKey(const rt::SceneObject& bus);

    void wake() override;
    static void describe(rt::TypeBuilder<MenuManager>& t);
};
