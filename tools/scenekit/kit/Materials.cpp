/*
 * Holds the material definitions in one table and copies the requested ones into a scene. Builders
 * pass names to useMaterials, which looks each up through paletteMaterial and hands it to the
 * writer. An unknown name throws, so a misspelt material stops the build instead of reaching the
 * scene file.
 */
#include "kit/Materials.h"

#include <stdexcept>
#include <vector>

namespace scenekit {
namespace {

// Built on the first call and kept for the rest of the program, which is what lets paletteMaterial
// return references into it. Entries give name, colour, pattern, emissive and second colour in
// that order, and may stop early: "Grass" ends at its pattern, so it is not emissive and has no
// second colour, while "SignBlue" needs the empty pattern to reach its emissive flag.
const std::vector<Material>& palette() {
    static const std::vector<Material> all = {
        // Sky and ground.
        {"SkyDay", {0.33, 0.56, 0.9}, "sky", true, V3{0.86, 0.91, 0.97}},
        {"Grass", {0.36, 0.6, 0.28}, "grass"},
        {"Hedge", {0.16, 0.38, 0.17}, "grass"}, // the world's edge
        // Streets.
        {"Road", {0.22, 0.23, 0.25}, "road"},
        {"Asphalt", {0.24, 0.25, 0.27}},
        {"Pavement", {0.66, 0.65, 0.62}},
        {"Kerb", {0.8, 0.8, 0.78}},
        // Houses, rocks and trees.
        // The houses' walls: the renderer draws their fronts (windows, doors, shops) by the
        // pattern, the glass in the second colour.
        {"HouseRed", {0.66, 0.3, 0.22}, "facade-brick", false, V3{0.2, 0.27, 0.36}},
        {"HouseCream", {0.86, 0.78, 0.6}, "facade-brick", false, V3{0.2, 0.27, 0.36}},
        {"HousePlaster", {0.93, 0.88, 0.8}, "facade-shops", false, V3{0.2, 0.27, 0.36}},
        {"HouseBlue", {0.62, 0.74, 0.85}, "facade-shops", false, V3{0.2, 0.27, 0.36}},
        {"HouseGrey", {0.6, 0.6, 0.62}, "facade-office", false, V3{0.22, 0.32, 0.42}},
        {"Concrete", {0.6, 0.6, 0.62}, "windows"},
        {"Roof", {0.35, 0.3, 0.3}},
        {"Rock", {0.5, 0.47, 0.44}},
        {"Trunk", {0.4, 0.28, 0.18}},
        {"Leaves", {0.2, 0.5, 0.22}},
        // Vehicles.
        {"Glass", {0.45, 0.62, 0.72}, "glass"},
        {"Tyre", {0.08, 0.08, 0.09}},
        {"Chrome", {0.75, 0.76, 0.78}, "metal"},
        {"CarWhite", {0.92, 0.92, 0.9}},
        {"CarBlack", {0.12, 0.12, 0.14}},
        {"CarSilver", {0.7, 0.72, 0.75}},
        {"CarTeal", {0.1, 0.55, 0.6}},
        // People.
        {"Skin", {0.94, 0.76, 0.62}},
        {"Leather", {0.45, 0.27, 0.14}},
        {"ShirtRed", {0.8, 0.2, 0.2}},
        {"ShirtBlue", {0.2, 0.35, 0.8}},
        {"ShirtGreen", {0.2, 0.6, 0.3}},
        {"ShirtYellow", {0.9, 0.8, 0.2}},
        {"ShirtPurple", {0.5, 0.3, 0.7}},
        // Street furniture, signs and course markings.
        {"Shelter", {0.2, 0.45, 0.3}},
        {"SignBlue", {0.1, 0.3, 0.8}, "", true},
        {"Checkpoint", {0.1, 0.85, 0.35}, "stripes", true},
        {"FinishLine", {0.95, 0.95, 0.95}, "checker", true},
        {"StopBay", {0.95, 0.8, 0.1}, "stripes"},
        {"Warning", {0.95, 0.45, 0.05}, "stripes"},
        {"Bollard", {0.9, 0.85, 0.2}},
        {"GateArm", {0.9, 0.15, 0.15}, "stripes"},
        {"Pump", {0.85, 0.1, 0.1}},
    };
    return all;
}

} // namespace

// A linear search in which the first match wins, so a second entry of the same name would never be
// found. Renaming an entry also means changing the name lists in Materials.h and, for house walls,
// kHouseStyles in Shapes.cpp.
const Material& paletteMaterial(const std::string& name) {
    for (const Material& m : palette())
        if (m.name == name) return m;
    throw std::runtime_error("no material '" + name + "' in the palette");
}

// A name listed twice is written once, since the writer ignores repeats. If a name is unknown, the
// ones before it have already been added.
void useMaterials(SceneWriter& w, std::initializer_list<const char*> names) {
    for (const char* n : names) w.material(paletteMaterial(n));
}

} // namespace scenekit
