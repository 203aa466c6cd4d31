/*
 * Reads the hurdle course's description from JSON into plain structs and checks patterns, spacing
 * and counts on the way. load() parses the file and hands each level to level(), which hands each
 * of its hurdle entries to row(). What they throw is caught in load() and thrown again with the
 * path in front.
 */
#include "HurdleLevels.h"

#include <fstream>
#include <stdexcept>

namespace scenekit::hurdle {
namespace {

V3 colour(const Json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

HurdleRow row(const Json& j) {
    HurdleRow r;
    r.pattern = j.at("pattern");
    if (r.pattern != "flank" && r.pattern != "slalom" && r.pattern != "gate")
        throw std::runtime_error("unknown hurdle pattern '" + r.pattern + "'");
    r.from = j.at("from");
    r.to = j.at("to");
    // The member's own initial value is the fallback, so a row that leaves these three out keeps
    // every 20, gap 3.4 and sway 0.
    r.every = j.value("every", r.every);
    r.gap = j.value("gap", r.gap);
    r.sway = j.value("sway", r.sway);
    if (r.every < 4 || r.to < r.from) throw std::runtime_error("a hurdle row needs from <= to and every >= 4");
    return r;
}

LevelSpec level(const Json& j) {
    LevelSpec l;
    l.title = j.at("title");
    for (const Json& c : j.at("corners")) l.corners.push_back({c.at(0).get<double>(), c.at(1).get<double>()});
    l.radius = j.value("radius", l.radius);
    l.cruiseKmh = j.value("cruiseKmh", l.cruiseKmh);
    l.cornerKmh = j.value("cornerKmh", l.cornerKmh);
    for (const Json& h : j.value("hurdles", Json::array())) l.hurdles.push_back(row(h));
    // Only the ramp's place is required; the other fallbacks repeat RampSpec's defaults, so change
    // both together.
    for (const Json& r : j.value("ramps", Json::array()))
        l.ramps.push_back({r.at("at"), r.value("height", 0.6), r.value("slope", 6.0), r.value("top", 8.0)});
    // Without the key rivalKmh stays empty, which differs from a speed of 0.
    if (j.contains("rivalKmh")) l.rivalKmh = j.at("rivalKmh").get<double>();
    return l;
}

} // namespace

HurdleLevels HurdleLevels::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    try {
        Json j = Json::parse(in);
        HurdleLevels d;
        d.bus = BusSpec::fromJson(j.at("bus"));
        for (const Json& p : j.at("paints"))
            d.paints.push_back({p.at("name"), colour(p.at("body")), colour(p.at("door")), colour(p.at("tyres")),
                                colour(p.at("decals")), colour(p.at("front"))});
        for (const Json& l : j.at("levels")) d.levels.push_back(level(l));
        // SampleScene1Builder::build() names the materials of exactly three variants, while its
        // materials() makes one set per paint listed here, so the two must agree.
        if (d.paints.size() != 3) throw std::runtime_error("the hurdle course has three paint variants");
        if (d.levels.size() != size_t(kLevelCount)) throw std::runtime_error("the hurdle course has ten levels");
        return d;
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

} // namespace scenekit::hurdle
