// The front-end builder's entry: a description names the scene it describes.
#include <fstream>
#include <stdexcept>

#include "FrontEndBuilder.h"
#include "kit/BusRig.h"

namespace scenekit::frontend {
namespace {

// Every field but "paints" is required: at() throws when one is missing, and build() puts the
// description's path before the message.
ShowroomBus busFromJson(const Json& j) {
    ShowroomBus b;
    b.name = j.at("name").get<std::string>();
    b.model = j.at("model").get<std::string>();
    b.length = j.at("length").get<double>();
    b.width = j.at("width").get<double>();
    b.wheelBase = j.at("wheelBase").get<double>();
    b.price = j.at("price").get<int>();
    // Each entry maps a part's name to three numbers, its colour. A bus without paints keeps an
    // empty list, and then neither materials() nor showroomLook() adds anything for it.
    if (j.contains("paints"))
        for (const auto& [part, c] : j.at("paints").items())
            b.paints.push_back({part, {c.at(0).get<double>(), c.at(1).get<double>(), c.at(2).get<double>()}});
    if (b.price < 0) throw std::runtime_error("bus " + b.name + ": a price is never below 0");
    return b;
}

Json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    return Json::parse(in);
}

// The vehicles of a garage list in a mode's level description: a description with one "bus"
// drives it, in a paint of its own, for every garage bus; one with "buses" has a bus of each
// garage bus's name.
std::vector<BusSpec> vehiclesOf(const std::vector<ShowroomBus>& list, const std::string& path) {
    // The result runs parallel to the garage list: entry k is how garage bus k drives.
    // garageCard() and courseDisplayBus() index it that way, so no bus may be skipped.
    const Json levels = readJson(path);
    std::vector<BusSpec> vehicles;
    for (const ShowroomBus& b : list) {
        // "bus" wins when a description has both keys. With three garage buses it yields three
        // equal entries.
        if (levels.contains("bus")) {
            vehicles.push_back(BusSpec::fromJson(levels.at("bus")));
            continue;
        }
        // Points into `levels`, which outlives the loop. The search doesn't stop at a match, so of
        // two buses with the same name the last one counts.
        const Json* found = nullptr;
        for (const Json& v : levels.at("buses"))
            if (v.at("name") == b.name) found = &v;
        if (!found) throw std::runtime_error(path + " has no bus " + b.name + " for the garage");
        vehicles.push_back(BusSpec::fromJson(*found));
    }
    return vehicles;
}

} // namespace

// The bus lists are read before the modes, because each mode looks up its vehicles by the names in
// them.
FrontEndSpec FrontEndSpec::fromJson(const Json& d, const std::string& folder) {
    FrontEndSpec s;
    s.title = d.at("title").get<std::string>();
    s.rateUrl = d.at("pages").at("Rate").get<std::string>();
    s.ppUrl = d.at("pages").at("PP").get<std::string>();
    s.moreUrl = d.at("pages").at("More").get<std::string>();
    s.music = d.at("music").get<std::string>();
    s.glideArrival = d.at("glideArrival").get<int>();
    s.levels = d.at("levels").get<int>();
    for (const Json& b : d.at("routeBuses")) s.routeBuses.push_back(busFromJson(b));
    for (const Json& b : d.at("courseBuses")) s.courseBuses.push_back(busFromJson(b));
    // The order of the modes carries meaning: s.modes is empty only for the first, which therefore
    // takes the route buses, and the later ones take the course buses.
    for (const Json& m : d.at("modes")) {
        const std::string button = m.at("button").get<std::string>();
        // The route mode's garage sells the route buses; the two courses share the others.
        const auto& list = s.modes.empty() ? s.routeBuses : s.courseBuses;
        // The file is looked up under the mode's button name and taken relative to the
        // description's folder.
        const std::string levels = folder + "/" + d.at("vehicles").at(button).get<std::string>();
        s.modes.push_back({button, m.at("label").get<std::string>(), m.at("about").get<std::string>(),
                           m.at("tip").get<std::string>(), m.at("touchTip").get<std::string>(),
                           vehiclesOf(list, levels), readJson(levels).value("paints", Json())});
    }
    // Browsing wraps at four and at three buses; the first bus of a list is always owned.
    if (s.routeBuses.size() != 4) throw std::runtime_error("the route mode's garage shows four buses");
    if (s.courseBuses.size() != 3) throw std::runtime_error("the course modes' garage shows three buses");
    // canvas() has names for three level panels and controller() reads three, so another count
    // would run past an array's end.
    if (s.modes.size() != 3) throw std::runtime_error("there are three modes");
    if (s.glideArrival <= 0) throw std::runtime_error("glideArrival: the camera must be able to arrive (more than 0)");
    // levelSelection() sets five buttons to a row. The tenth (n = 9) lands at x 902, y 350 and
    // ends at y 486, just above Back at 502; an eleventh would start a third row on top of it.
    if (s.levels < 1 || s.levels > 10) throw std::runtime_error("levels: 1 to 10 buttons a mode");
    return s;
}

Json build(const std::string& descriptionPath) {
    try {
        Json d = readJson(descriptionPath);
        const std::string scene = d.at("scene").get<std::string>();
        // "data/menu.json" gives the folder "data", and a bare "menu.json" gives ".", so joining
        // with "/" works either way.
        const size_t slash = descriptionPath.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : descriptionPath.substr(0, slash);
        if (scene == "menu") return FrontEndBuilder(FrontEndSpec::fromJson(d, folder)).build();
        if (scene == "splash")
            return FrontEndBuilder::loadingScreen(d.at("title"), d.at("caption"), "Load", true);
        if (scene == "loading")
            return FrontEndBuilder::loadingScreen(d.at("title"), d.at("caption"), "Load1", false);
        // Thrown inside the try, so it gets the path prefix below like any other error.
        throw std::runtime_error("scene: \"" + scene + "\" is none of menu, splash, loading");
    } catch (const std::exception& e) {
        // An error from a level description names both files: this one first, then the one that
        // failed.
        throw std::runtime_error(descriptionPath + ": " + e.what());
    }
}

} // namespace scenekit::frontend
