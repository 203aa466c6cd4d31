/*
 * Turns the JSON description of the coin course into plain structs. load opens and parses the
 * file, then passes each entry of the levels array to level, which fills one LevelSpec, while v3
 * reads the colours. Keys are read with at, so a missing one throws rather than leaving the
 * struct's default in place.
 */
#include "CoinLevels.h"

#include <fstream>
#include <stdexcept>

namespace scenekit::coins {
namespace {

V3 v3(const Json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

LevelSpec level(const Json& j) {
    LevelSpec l;
    l.title = j.at("title");
    l.cruiseKmh = j.at("cruiseKmh");
    l.cornerKmh = j.at("cornerKmh");
    for (const Json& s : j.at("path")) {
        Segment seg;
        // The presence of the key decides the kind of piece: when straight is given, turn and
        // radius are ignored, otherwise both are required.
        if (s.contains("straight")) seg.straight = s.at("straight");
        else {
            seg.turn = s.at("turn");
            seg.radius = s.at("radius");
        }
        l.path.push_back(seg);
    }
    for (const Json& c : j.at("coins")) l.coins.push_back({c.at("at"), c.at("count"), c.at("gap")});
    for (const Json& c : j.at("checkpoints")) l.checkpoints.push_back(c);
    l.go = j.at("go");
    l.rollers = j.at("rollers");
    l.rollerSide = j.at("rollerSide");
    l.rollerAhead = j.at("rollerAhead");
    l.pick = j.at("pick");
    l.drop = j.at("drop");
    l.speed = j.at("speed");
    l.finish = j.at("finish");
    for (const Json& h : j.at("hazards")) l.hazards.push_back({h.at("kind"), h.at("at"), h.at("length"), h.at("side")});
    l.bursts = j.at("bursts");
    l.burstColor = v3(j.at("burstColor"));
    return l;
}

} // namespace

CoinLevels CoinLevels::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    try {
        Json j = Json::parse(in);
        CoinLevels c;
        c.bus = BusSpec::fromJson(j.at("bus"));
        for (const Json& p : j.at("paints")) c.paints.push_back({p.at("name"), v3(p.at("body")), v3(p.at("trim")), v3(p.at("wing"))});
        for (const Json& l : j.at("levels")) c.levels.push_back(level(l));
        return c;
    } catch (const Json::exception& e) {
        // Syntax errors, missing keys and wrong types all arrive here as Json exceptions, and the
        // rethrow puts the file's path in front of the message.
        throw std::runtime_error(path + ": " + e.what());
    }
}

} // namespace scenekit::coins
