/*
 * Writes a requested level and bus number into the running game's selection, and separately tests
 * the same two numbers against a scene. The two entry points share no state: the range test looks
 * only at the scene's controller and the given numbers, so it does not depend on the selection
 * having been written. An absent number is neither written nor tested.
 */
#include "app/shell/Selection.h"

#include "frontend/Modes.h"
#include "levels/GameManager.h"
#include "levels/GameManager1.h"
#include "levels/GameManager2.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "progress/Selection.h"

namespace shell {

// The leading :: is needed because plain Selection here means this struct, not the game's own
// type.
void Selection::apply(rt::Runtime& runtime, std::optional<int> level, std::optional<int> bus) {
    ::Selection& selection = ::Selection::Of(runtime);
    if (level)
        for (const Mode& m : Modes::All()) selection.*m.levelSlot = *level;
    if (bus) selection.Carnum = *bus;
}

namespace {

// Returns null when no object carries a Controller; the visit goes on after a hit, so the guard
// keeps the first one.
template <class Controller> const Controller* find(rt::Scene& scene) {
    const Controller* found = nullptr;
    scene.forEachObject([&](rt::SceneObject& o) {
        if (!found) found = o.getComponent<Controller>();
    });
    return found;
}

// With value 5 and count 5 the message ends in "0 to 4".
std::string rangeError(const char* option, int value, size_t count, const std::string& what, rt::Scene& s) {
    if (value >= 0 && size_t(value) < count) return "";
    std::string scene = "scene '" + s.name() + "'";
    // Handled apart because count - 1 would wrap around at zero.
    if (count == 0) return std::string(option) + " " + std::to_string(value) + ": " + scene + " has no " + what;
    return std::string(option) + " " + std::to_string(value) + ": " + scene + " has " + what + " 0 to " +
           std::to_string(count - 1);
}

// The level goes first, so when both are out of range only the level is reported.
std::string check(rt::Scene& scene, std::optional<int> level, std::optional<int> bus, size_t levels, size_t buses) {
    if (level)
        if (std::string e = rangeError("--level", *level, levels, "levels", scene); !e.empty()) return e;
    if (bus)
        if (std::string e = rangeError("--bus", *bus, buses, "buses", scene); !e.empty()) return e;
    return "";
}

} // namespace

std::string Selection::outOfRange(rt::Scene& scene, std::optional<int> level, std::optional<int> bus) {
    // The level controllers list the levels and buses; other scenes have nothing to check. The
    // buses of the hurdle and coin courses are the paint variants of their one bus (the coin
    // course has one wing material per variant).
    if (const auto* gm = find<GameManager>(scene)) return check(scene, level, bus, gm->Levels.size(), gm->Bus.size());
    if (const auto* gm = find<GameManager1>(scene))
        return check(scene, level, bus, gm->Levels.size(), GameManager1::kPaintVariants);
    if (const auto* gm = find<GameManager2>(scene)) return check(scene, level, bus, gm->Levels.size(), gm->Wings.size());
    return "";
}

} // namespace shell
