#include "frontend/MenuManager.h"

#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/Store.h"

int MenuManager::Level_num = 0;
int MenuManager::Level_num1 = 0;
int MenuManager::Level_num2 = 0;
int MenuManager::Carnum = 0;

std::string MenuManager::OwnershipKey(const rt::SceneObject& bus) { return bus.name() + "IsUnLock"; }

void MenuManager::MenuStartDefaults() {
    rt::Runtime& runtime = this->runtime();
    rt::Store& store = runtime.store();
    runtime.setTimeScale(1);
    for (const char* key : {"LevelsUnlocked", "LevelsUnlocked1", "LevelsUnlocked2"})
        if (!store.exists(key)) store.write(key, 0);
    for (const auto* list : {&CarSel, &CarSel1})
        for (const auto& bus : *list)
            if (!store.exists(OwnershipKey(*bus))) store.write(OwnershipKey(*bus), 0);
    if (!store.exists("CO")) store.write("CO", 0);
    if (!store.exists("Cash")) store.write("Cash", 0);
    // The first bus of each list is always owned, whatever the store held.
    store.write(OwnershipKey(*rt::listEntry(CarSel, 0, "MenuManager.CarSel")), 1);
    store.write(OwnershipKey(*rt::listEntry(CarSel1, 0, "MenuManager.CarSel1")), 1);
    M1 = M2 = M3 = false;
}

void MenuManager::wake() { MenuStartDefaults(); }

void MenuManager::describe(rt::TypeBuilder<MenuManager>& t) {
    t.field("CarSel", &MenuManager::CarSel);
    t.field("CarSel1", &MenuManager::CarSel1);
}
