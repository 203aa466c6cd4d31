// levelgen: writes the route-mode scene from the compact level description.
//   levelgen DESCRIPTION OUTPUT     e.g. levelgen tools/levelgen/route_levels.json scenes/GamePlay.json
#include <fstream>
#include <iostream>

#include "GamePlayBuilder.h"
#include "RouteLevels.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelgen DESCRIPTION OUTPUT\n";
        return 2;
    }
    try {
        levelgen::GamePlayBuilder builder(levelgen::RouteLevels::load(argv[1]));
        // Built in full before the output is opened, so a description that throws leaves an
        // existing scene file untouched.
        levelgen::Json scene = builder.build();
        // Binary mode keeps line ends as "\n" on every platform, so the same description gives the
        // same bytes.
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "levelgen: cannot write " << argv[2] << "\n";
            return 2;
        }
        out << scene.dump(1) << "\n";
        // Flushing here brings out write errors, such as a full disk, that the destructor would
        // swallow.
        if (!out.flush()) {
            std::cerr << "levelgen: writing " << argv[2] << " failed\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
