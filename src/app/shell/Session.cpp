#include "app/shell/Session.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/GameTypes.h"
#include "app/shell/AdSettingsFile.h"
#include "app/shell/Selection.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Runtime.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/DataDir.h"
#include "platform/store/PlayerStore.h"
#include "route/EngineSwitchHooks.h"

namespace shell {

void Session::registerTypes() {
    registerAllTypes(rt::TypeRegistry::global());
}

Session::Session(const Options& options, std::ostream& notices, rt::PlayerStore& store) : options_(options) {
    registerTypes();

    // Read before anything is written, so a bad file leaves no trace file behind. The headless
    // runner closes a played-out ad by itself; in the window the player closes it.
    AdSettingsFile ads;
    try {
        ads = AdSettingsFile::load(options.ads, options.program == Options::Program::Sim);
    } catch (const AdSettingsError& e) {
        throw BootError(e.what());
    }
    if (options.adsOffline) ads.primary.offline = ads.secondary.offline = true;

    rt::RuntimeConfig config;
    config.seed = options.seed;
    runtime_ = std::make_unique<rt::Runtime>(config);
    rt::Runtime& rt = *runtime_;
    EngineSwitchHooks::install(rt); // the game's reactions to the vehicle kit's engine switch
    rt.system<rt::AdNetworks>().configure(ads.primary, ads.secondary);

    // The store's place is known before the trace is opened: a trace file that is the save file
    // (or one of its companions) would be truncated, and the progress with it.
    std::string storePath;
    try {
        storePath = rt::DataDir::progressPath(options.dataDir);
    } catch (const std::runtime_error& e) {
        throw BootError(std::string("saved progress: ") + e.what());
    }
    if (!options.trace.empty()) {
        bool toStdout = options.trace == "-";
        std::string hit = store.fileNamedBy(storePath, toStdout ? "/dev/stdout" : options.trace);
        if (!hit.empty())
            throw BootError(std::string("--trace: ") + (toStdout ? "standard output" : "'" + options.trace + "'") +
                            " is the saved progress file '" + hit + "'; writing the trace there would destroy it");
    }

    if (options.trace == "-") {
        rt.trace().setSink(&std::cout);
    } else if (!options.trace.empty()) {
        auto out = std::make_unique<std::ofstream>(options.trace, std::ios::out | std::ios::trunc);
        if (!*out) throw BootError("--trace: cannot write '" + options.trace + "' (" + std::strerror(errno) + ")");
        rt.trace().setOwnedSink(std::move(out));
    }

    auto files = std::make_unique<rt::SceneFiles>(options.root.empty() ? rt::SceneFiles::defaultRoot() : options.root);
    try {
        files->loadList();
    } catch (const rt::SceneLoadError& e) {
        throw BootError(options.root.empty() ? e.what() : "--root " + options.root + ": " + e.what());
    }
    scenes_ = files.get();
    rt.setSceneSource(std::move(files));

    std::string notice;
    try {
        rt.setStore(store.open(storePath, &notice));
    } catch (const std::runtime_error& e) {
        throw BootError(std::string("saved progress: ") + e.what());
    }
    if (!notice.empty()) {
        notices << Options::programName(options.program) << ": " << notice << '\n';
        rt.log().warning(notice);
    }

    Selection::apply(rt, options.level, options.bus);
}

Session::~Session() = default;

void Session::loadFirstScene() {
    rt::Runtime& rt = *runtime_;
    std::string name;
    if (options_.scene) {
        name = *options_.scene;
        if (scenes_->indexOf(name) < 0) {
            std::string known;
            for (auto& n : scenes_->names()) known += (known.empty() ? "" : ", ") + n;
            throw BootError("--scene: no scene named '" + name + "' in scenes/scenes.json (it lists " + known + ")");
        }
    } else {
        name = scenes_->sceneName(0);
    }
    // Built first and checked against the selection before anything in it wakes.
    std::unique_ptr<rt::Scene> scene;
    try {
        scene = scenes_->build(name);
    } catch (const std::runtime_error& e) {
        throw BootError(e.what());
    }
    if (std::string e = Selection::outOfRange(*scene, options_.level, options_.bus); !e.empty()) throw BootError(e);
    rt.installScene(std::move(scene));
}

} // namespace shell
