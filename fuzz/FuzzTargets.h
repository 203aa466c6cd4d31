#pragma once
// The entry points that read bytes nobody checked: a scene file, a runner script, the saved
// progress file. Each function runs one input through one of them and returns normally for every
// outcome the entry point promises for bad input (a SceneLoadError naming the file, a script
// error, a damaged store kept aside); any other outcome (a crash, a sanitizer report, a hang,
// another exception, a broken promise checked here) is a finding and ends the process.
//
// libFuzzer drives them in the fuzz preset (fuzz/FuzzMain.cpp); the tests replay the saved
// inputs through the same functions in every build (tests/fuzz).
#include <string_view>

namespace rt {
class TypeRegistry;
}

namespace fuzz {

// What became of one input.
enum class Outcome {
    Checked, // it ran, and every promise held
    Known,   // it reaches an open finding (listed in its target's source and in docs/fuzzing.md),
             // so it was not run or its failure was that finding; fresh fuzzing must not stop there
};

// rt::SceneLoader::load of the input as the text of a scene file, with every component type the
// game registers and assets/ of the source tree.
Outcome loadScene(std::string_view input);

// shell::Script::parse of the input; a script that parses is then played by the runner on the
// Demo scene for at most kScriptSeconds of frames.
Outcome runScript(std::string_view input);
inline constexpr double kScriptSeconds = 5;

// rt::SqliteStore::open on a file holding the input (and a -wal beside it holding what follows
// kWalMarker, when the input has one), then a write, a commit and a second open.
Outcome openStore(std::string_view input);
inline constexpr std::string_view kWalMarker{"\0--wal--\0", 9};

struct Target {
    const char* name; // the folder of its corpus and regressions; fuzz_<name> is its program
    Outcome (*run)(std::string_view);
};
inline constexpr Target kTargets[] = {
    {"scene_loader", &loadScene},
    {"script", &runScript},
    {"store", &openStore},
};

// Every component type the game registers, as the executables have them.
const rt::TypeRegistry& gameTypes();

// Ends the process with a message when `holds` is false: a promise of the entry point was broken.
void require(bool holds, const char* promise);

} // namespace fuzz
