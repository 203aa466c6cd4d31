/*
 * Reads the route description from JSON into bus and level specs that the scene builder later
 * turns into towns. Parsing is all or nothing: the first bad bus or level throws, so a caller gets
 * a complete result or none. Errors from inside an entry are caught and rethrown with the file
 * path and the entry's zero-based index in front.
 */
#include "RouteLevels.h"

#include <fstream>
#include <stdexcept>

namespace scenekit::route {
namespace {

// An absent key gives an empty optional, while a present 0 counts as set; a present value that
// isn't a number throws.
std::optional<double> opt(const Json& j, const char* key) {
    if (!j.contains(key)) return std::nullopt;
    return j[key].get<double>();
}

} // namespace

RouteLevels RouteLevels::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    Json d;
    try {
        d = Json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    RouteLevels out;
    for (auto& b : d.at("buses")) {
        try {
            out.buses.push_back(BusSpec::fromJson(b));
        } catch (const std::exception& e) {
            // The failed bus was not appended, so the size is its index: after two good buses this
            // says "bus 2".
            throw std::runtime_error(path + ": bus " + std::to_string(out.buses.size()) + ": " + e.what());
        }
    }
    int index = 0;
    for (auto& l : d.at("levels")) {
        std::string where = path + ": level " + std::to_string(index);
        try {
            LevelSpec s;
            s.title = l.at("title");
            s.instruction = l.at("instruction");
            for (auto& p : l.at("route")) s.route.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
            s.pick = opt(l, "pick");
            s.pick1 = opt(l, "pick1");
            s.drop = opt(l, "drop");
            s.pump = opt(l, "pump");
            s.finish = opt(l, "finish");
            s.rocks = opt(l, "rocks");
            s.fuel = l.value("fuel", 100.0);
            s.gates = l.value("gates", false);
            if (l.contains("damage"))
                for (auto& dm : l["damage"]) s.damage.push_back({dm.at(0).get<double>(), dm.at(1).get<int>()});
            if (l.contains("bumps"))
                for (auto& b : l["bumps"]) s.bumps.push_back(b.get<double>());
            if (l.contains("traffic"))
                for (auto& t : l["traffic"])
                    s.traffic.push_back({t.at("segment").get<int>(), t.at("from").get<double>(), t.at("to").get<double>(),
                                         t.at("speed").get<double>()});
            // The level builder takes drop, else pump, else dereferences finish unchecked, so none
            // set must be rejected here; drop plus pump counts 2 and is rejected too.
            int endings = int(s.drop.has_value()) + int(s.pump.has_value()) + int(s.finish.has_value());
            if (endings != 1) throw std::runtime_error("needs exactly one of drop, pump and finish");
            if (s.drop && !s.pick) throw std::runtime_error("a drop-off needs a pick-up first");
            out.levels.push_back(std::move(s));
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
        ++index;
    }
    return out;
}

} // namespace scenekit::route
