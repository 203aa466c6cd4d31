#pragma once
// The studio's palette: every material a generated scene may name, defined once. A builder
// lists the ones its scene uses; they are written in the order listed.
#include <array>
#include <initializer_list>
#include <string>

#include "kit/SceneWriter.h"

namespace scenekit {

// The palette's definition of a material; throws std::runtime_error for a name it lacks.
const Material& paletteMaterial(const std::string& name);
// Adds the named palette materials to the scene, in this order.
void useMaterials(SceneWriter& w, std::initializer_list<const char*> names);

// Choices the builders draw from with their seeded random source.
inline constexpr std::array<const char*, 5> kWallMaterials = {"HouseRed", "HouseCream", "HousePlaster", "HouseGrey",
                                                              "HouseBlue"};
inline constexpr std::array<const char*, 5> kShirtMaterials = {"ShirtRed", "ShirtBlue", "ShirtGreen", "ShirtYellow",
                                                               "ShirtPurple"};
inline constexpr std::array<const char*, 4> kCarPaints = {"CarWhite", "CarBlack", "CarSilver", "CarTeal"};

} // namespace scenekit
