// The front-end builder's entry: a description names the scene it describes.
#include <fstream>
#include <stdexcept>

#include "FrontEndBuilder.h"
#include "kit/BusRig.h"

namespace scenekit::frontend {
namespace {

ShowroomBus busFromJson(const Json& j) {
    ShowroomBus b;
    b.name = j.at("name").get<std::string>();
    b.model = j.at("model").get<std::string>();
    b.length = j.at("length").get<double>();
    b.width = j.at("width").get<double>();
    b.wheelBase = j.at("wheelBase").get<double>();
    b.price = j.at("price").get<int>();
    if (j.contains("paints"))
        for (const auto& [part, c] : j.at("paints").items())
            b.paints.push_back({part, {c.at(0).get<double>(), c.at(1).get<double>(), c.at(2).get<double>()}});
    if (b.price < 0) throw std::runtime_error("bus " + b.name + ": a price is never below 0");
    return b;
}

} // namespace

FrontEndSpec FrontEndSpec::fromJson(const Json& d) {
    FrontEndSpec s;
    s.title = d.at("title").get<std::string>();
    s.rateUrl = d.at("pages").at("Rate").get<std::string>();
    s.ppUrl = d.at("pages").at("PP").get<std::string>();
    s.moreUrl = d.at("pages").at("More").get<std::string>();
    s.music = d.at("music").get<std::string>();
    s.glideArrival = d.at("glideArrival").get<int>();
    s.levels = d.at("levels").get<int>();
    for (const Json& m : d.at("modes"))
        s.modes.push_back({m.at("button").get<std::string>(), m.at("label").get<std::string>(), m.at("about").get<std::string>()});
    for (const Json& b : d.at("routeBuses")) s.routeBuses.push_back(busFromJson(b));
    for (const Json& b : d.at("courseBuses")) s.courseBuses.push_back(busFromJson(b));
    // Browsing wraps at four and at three buses; the first bus of a list is always owned.
    if (s.routeBuses.size() != 4) throw std::runtime_error("the route mode's garage shows four buses");
    if (s.courseBuses.size() != 3) throw std::runtime_error("the course modes' garage shows three buses");
    if (s.modes.size() != 3) throw std::runtime_error("there are three modes");
    if (s.glideArrival <= 0) throw std::runtime_error("glideArrival: the camera must be able to arrive (more than 0)");
    if (s.levels < 1 || s.levels > 10) throw std::runtime_error("levels: 1 to 10 buttons a mode");
    return s;
}

Json build(const std::string& descriptionPath) {
    std::ifstream in(descriptionPath);
    if (!in) throw std::runtime_error(descriptionPath + ": cannot be read");
    try {
        Json d = Json::parse(in);
        const std::string scene = d.at("scene").get<std::string>();
        if (scene == "menu") return FrontEndBuilder(FrontEndSpec::fromJson(d)).build();
        if (scene == "splash")
            return FrontEndBuilder::loadingScreen(d.at("title"), d.at("caption"), "Load", true);
        if (scene == "loading")
            return FrontEndBuilder::loadingScreen(d.at("title"), d.at("caption"), "Load1", false);
        throw std::runtime_error("scene: \"" + scene + "\" is none of menu, splash, loading");
    } catch (const std::exception& e) {
        throw std::runtime_error(descriptionPath + ": " + e.what());
    }
}

} // namespace scenekit::frontend
