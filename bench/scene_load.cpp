// Loading the generated GamePlay scene (about 2 MB of JSON), as a level start does: the whole
// load through SceneFiles, and its parts (reading the file, parsing it into the loader's plain
// document or into nlohmann's tree as parseJson gives it, building the scene from the text). FirstLoad is the first load of the process, with a cold
// allocator and file cache as a player's level start has; run it alone for a fresh process
// (--benchmark_filter=FirstLoad).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/media/ModelData.h"
#include "platform/scene/PlainDocument.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace {

const std::string& root() {
    static const std::string r = rt::SceneFiles::defaultRoot();
    return r;
}

rt::TypeRegistry& registry() {
    static rt::TypeRegistry r = [] {
        rt::TypeRegistry t;
        registerAllTypes(t);
        return t;
    }();
    return r;
}

void FirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        rt::SceneFiles files(root(), registry());
        auto scene = files.build("GamePlay");
        scene.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
}
BENCHMARK(FirstLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a first load pays for its models: the node tree of each file under assets/models (the
// process keeps them, so later loads pay nothing).
void ModelTrees(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(root()) / "assets" / "models"))
        files.push_back(e.path().string());
    for (auto _ : state)
        for (const std::string& f : files) benchmark::DoNotOptimize(rt::ModelData::read(f, f));
    state.counters["files"] = double(files.size());
}
BENCHMARK(ModelTrees)->Unit(benchmark::kMillisecond);

void WholeLoad(benchmark::State& state) {
    rt::SceneFiles files(root(), registry());
    for (auto _ : state) benchmark::DoNotOptimize(files.build("GamePlay"));
}
BENCHMARK(WholeLoad)->Unit(benchmark::kMillisecond);

void ReadFile(benchmark::State& state) {
    std::string path = (std::filesystem::path(root()) / "scenes" / "GamePlay.json").string();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string text(std::filesystem::file_size(path), '\0');
        in.read(text.data(), std::streamsize(text.size()));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReadFile)->Unit(benchmark::kMillisecond);

std::string gamePlayText() {
    std::string path = (std::filesystem::path(root()) / "scenes" / "GamePlay.json").string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ParseAndFree(benchmark::State& state) {
    std::string text = gamePlayText();
    for (auto _ : state) benchmark::DoNotOptimize(rt::SceneLoader::parseJson(text, "GamePlay.json"));
}
BENCHMARK(ParseAndFree)->Unit(benchmark::kMillisecond);

// What a load parses: the plain document, built and freed.
void ParsePlain(benchmark::State& state) {
    std::string text = gamePlayText();
    for (auto _ : state) {
        rt::PlainDocument doc;
        benchmark::DoNotOptimize(doc.parse(text));
    }
}
BENCHMARK(ParsePlain)->Unit(benchmark::kMillisecond);

void BuildFromText(benchmark::State& state) {
    std::string text = gamePlayText();
    rt::SceneFiles files(root(), registry());
    for (auto _ : state) benchmark::DoNotOptimize(files.buildFromText(text, "scenes/GamePlay.json"));
}
BENCHMARK(BuildFromText)->Unit(benchmark::kMillisecond);

} // namespace
