#include "app/shell/Selection.h"

#include "frontend/MenuManager.h"
#include "levels/GameManager.h"
#include "levels/GameManager2.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace shell {

void Selection::apply(std::optional<int> level, std::optional<int> bus) {
    if (level) MenuManager::Level_num = MenuManager::Level_num1 = MenuManager::Level_num2 = *level;
    if (bus) MenuManager::Carnum = *bus;
}

namespace {

std::string rangeError(const char* option, int value, size_t count, const std::string& what, rt::Scene& s) {
    if (value >= 0 && size_t(value) < count) return "";
    std::string scene = "scene '" + s.name() + "'";
    if (count == 0) return std::string(option) + " " + std::to_string(value) + ": " + scene + " has no " + what;
    return std::string(option) + " " + std::to_string(value) + ": " + scene + " has " + what + " 0 to " +
           std::to_string(count - 1);
}

} // namespace

std::string Selection::outOfRange(rt::Scene& scene, std::optional<int> level, std::optional<int> bus) {
    // The route mode's controller lists the levels and buses; other scenes have nothing to check.
    const GameManager* gm = nullptr;
    scene.forEachObject([&](rt::SceneObject& o) {
        if (!gm) gm = o.getComponent<GameManager>();
    });
    if (!gm) {
        // The coin course: its levels, and the bus's paint variants (one wing material each).
        const GameManager2* gm2 = nullptr;
        scene.forEachObject([&](rt::SceneObject& o) {
            if (!gm2) gm2 = o.getComponent<GameManager2>();
        });
        if (!gm2) return "";
        if (level)
            if (std::string e = rangeError("--level", *level, gm2->Levels.size(), "levels", scene); !e.empty()) return e;
        if (bus)
            if (std::string e = rangeError("--bus", *bus, gm2->Wings.size(), "buses", scene); !e.empty()) return e;
        return "";
    }
    if (level)
        if (std::string e = rangeError("--level", *level, gm->Levels.size(), "levels", scene); !e.empty()) return e;
    if (bus)
        if (std::string e = rangeError("--bus", *bus, gm->Bus.size(), "buses", scene); !e.empty()) return e;
    return "";
}

} // namespace shell
