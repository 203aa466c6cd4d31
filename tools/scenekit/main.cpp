// scenekit: writes a generated scene from its compact description with the scene's builder.
//   scenekit BUILDER DESCRIPTION OUTPUT
//   e.g. scenekit route tools/scenekit/builders/route/route_levels.json scenes/GamePlay.json
#include <iostream>

#include "kit/SceneBuilder.h"

int main(int argc, char** argv) {
    const scenekit::SceneBuilder* builder = argc == 4 ? scenekit::findSceneBuilder(argv[1]) : nullptr;
    if (!builder) {
        std::cerr << "usage: scenekit BUILDER DESCRIPTION OUTPUT\nbuilders:";
        for (const scenekit::SceneBuilder& b : scenekit::sceneBuilders()) std::cerr << " " << b.name;
        std::cerr << "\n";
        return 2;
    }
    try {
        scenekit::saveScene(builder->build(argv[2]), argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "scenekit " << builder->name << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}
