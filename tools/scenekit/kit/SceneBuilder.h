#pragma once
// The builders the scenekit tool knows. Each builder lives in its own folder under builders/
// and defines scenekit::<folder>::build; the list is generated from SCENEKIT_BUILDERS in
// tools/scenekit/CMakeLists.txt.
#include <string>
#include <vector>

#include "kit/SceneWriter.h"

namespace scenekit {

struct SceneBuilder {
    const char* name;
    // Reads the builder's description file and lays out the scene; throws std::runtime_error
    // naming the file and the bad value.
    Json (*build)(const std::string& descriptionPath);
};

const std::vector<SceneBuilder>& sceneBuilders();
// nullptr when there is no builder of that name.
const SceneBuilder* findSceneBuilder(const std::string& name);

} // namespace scenekit
