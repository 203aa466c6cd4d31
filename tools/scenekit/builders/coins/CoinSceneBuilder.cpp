// The scene in order, its materials, and the level controller's wiring.
#include "CoinSceneBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "kit/AdFacade.h"
#include "kit/Materials.h"
#include "kit/UiWidgets.h"

namespace scenekit::coins {

namespace {
// The bus's six painted parts; D02 and D022 share one list per variant.
const char* const kParts[] = {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan", "LW", "RW"};
// The controller's list names per part and variant, as its fields are named.
const char* const kLists[5][3] = {{"BusBody1", "BusBody2", "BusBody3"},
                                  {"BusD1", "BusD2", "BusD3"},
                                  {"BusUPTires1", "BusUPTires2", "BusUPTires3"},
                                  {"D021", "D0221", "D023"},
                                  {"pintudepan1", "pintudepan2", "pintudepan3"}};
// Goes only into the opening card's words; no component gets it, so changing it here changes what
// the player reads and not what a coin adds.
constexpr int kCoinWorth = 5; // the coin counter's gain per coin picked up
} // namespace

// The checks read spec_ because levels has been moved from by then. They run before anything is
// built, and three paints is also what lets build() index spec_.paints by the three columns of
// kLists.
CoinSceneBuilder::CoinSceneBuilder(CoinLevels levels) : spec_(std::move(levels)) {
    if (spec_.levels.size() != size_t(kLevelCount)) throw std::runtime_error("the coin course has ten levels");
    if (spec_.paints.size() != 3) throw std::runtime_error("the coin course's bus has three paint variants");
}

// The order matters, as later steps use ids that earlier ones store: the buttons made in
// userInterface() call gameManager_, and bus() needs controls_ from cameras() and popUps_ from
// userInterface(). Call it once per builder, since levels_, parts_ and popUps_ are appended to and
// never cleared.
Json CoinSceneBuilder::build() {
    materials();
    gameManager_ = w_.root("GameManager2");
    adFacade(w_);
    environment();
    music();
    cameras();
    userInterface();
    // Levels come before the bus because bus() gathers the rollers' paths from levels_.
    for (size_t n = 0; n < spec_.levels.size(); ++n) level(n);
    bus();

    // Both lists are filled in one pass, so entry n of each belongs to level n.
    Json levels = Json::array(), fireworks = Json::array();
    for (const LevelRefs& r : levels_) {
        levels.push_back(w_.path(r.level));
        fireworks.push_back(w_.path(r.fireworks));
    }
    // Put together only after bus(), because a path can be written only for an object that exists,
    // and bus_ and slowCam_ are set there.
    Json gm = {{"Levels", levels},
               {"SkyBoxes", Json::array({"SkyDay", "SkyDusk", "SkyOvercast"})},
               {"Bus", w_.path(bus_)},
               {"LevelCompeletePanal", w_.path(completePanel_)},
               {"LevelFailedPanal", w_.path(failedPanel_)},
               {"LevelPausedPanal", w_.path(pausedPanel_)},
               {"NoCashPanal", w_.path(noCashPanel_)},
               {"MainDriveCam", w_.path(driveCam_)},
               {"SlowMoBuscam", w_.path(slowCam_)},
               {"StartEng", w_.path(engineButton_)},
               {"CountDown", w_.path(countDown_)},
               {"Three", "count_three"},
               {"Two", "count_two"},
               {"One", "count_one"},
               {"Go", "count_go"},
               {"m_Coin_Lable", w_.path(coinLabel_)},
               {"FailedReason", w_.path(failedPanel_) + "/Reason"},
               {"Earned", w_.path(completePanel_) + "/Earned"},
               {"OpeningText", w_.path(openingText_)}};
    // Pairs by position: bus() pushes its parts in the order of kParts, so a part added or moved
    // in one must be added or moved in the other.
    for (size_t i = 0; i < parts_.size(); ++i) gm[kParts[i]] = w_.path(parts_[i]);
    // Five rows serve six body parts because D02 and D022 share one; the wings take a single
    // material and get their own list below.
    for (int part = 0; part < 5; ++part)
        for (int v = 0; v < 3; ++v) {
            // A body and its trim: the part's two material slots.
            std::string paint = spec_.paints[size_t(v)].name;
            gm[kLists[part][v]] = Json::array({paint + "Body", paint + "Trim"});
        }
    Json wings = Json::array();
    for (const Paint& p : spec_.paints) wings.push_back(p.name + "Wing");
    gm["Wings"] = wings;
    gm["FireWork1"] = fireworks;
    // The opening card's words: the coins on the road and what to keep out of.
    Json opening = Json::array();
    // One text per level, in the order of Levels. Coin lines of 5 and 7 give "12 coins on the
    // road, +5 each".
    for (const LevelSpec& l : spec_.levels) {
        int coins = 0; // on the road; each adds kCoinWorth to the coin counter, which pays twice
        for (const CoinLine& c : l.coins) coins += c.count;
        std::vector<std::string> kinds;
        for (const Hazard& h : l.hazards) {
            // The last case can only be "drop": hazard() has already thrown on an unknown kind
            // while the levels were built.
            std::string k = h.kind == "water" ? "the water" : h.kind == "gap" ? "the gaps" : "the edge";
            // Each kind is named once, in order of first appearance, however many such zones the
            // level has.
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
        }
        std::string keepOut;
        // One kind stands alone, two give "the water and the gaps", three give "the water, the
        // gaps and the edge".
        for (size_t i = 0; i < kinds.size(); ++i) keepOut += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
        std::string line2 = keepOut.empty() ? "Stay on the road to the finish." : "Keep clear of " + keepOut + ".";
        opening.push_back(std::to_string(coins) + " coins on the road, +" + std::to_string(kCoinWorth) +
                          " each: the finish pays double.\n" + line2);
    }
    gm["Opening"] = opening;
    w_.add(gameManager_, "GameManager2", gm);
    return w_.toJson();
}

void CoinSceneBuilder::materials() {
    useMaterials(w_, {"SkyDay", "Grass", "Road", "Glass", "Chrome", "Checkpoint", "FinishLine", "Warning",
                      "Rock", "Concrete", "Leaves", "Trunk", "Hedge"});
    w_.material({"SkyDusk", {0.35, 0.25, 0.5}, "sky", true, V3{0.98, 0.62, 0.4}});
    w_.material({"SkyOvercast", {0.55, 0.6, 0.66}, "sky", true, V3{0.85, 0.86, 0.88}});
    w_.material({"Pit", {0.05, 0.05, 0.06}});
    w_.material({"Boost", {0.1, 0.6, 1}, "stripes", true});
    w_.material({"SlowZone", {0.7, 0.3, 0.9}, "stripes", true});
    // bus() and build() form these same names from the paint's name plus Body, Trim or Wing, so a
    // suffix must change in all three places, and two paints must not share a name.
    for (const Paint& p : spec_.paints) {
        w_.material({p.name + "Body", p.body});
        w_.material({p.name + "Trim", p.trim});
        w_.material({p.name + "Wing", p.wing, "stripes"});
    }
    for (size_t n = 0; n < spec_.levels.size(); ++n)
        w_.material({"Burst" + std::to_string(n), spec_.levels[n].burstColor, "", true});
    w_.sky("SkyDay");
    // The controller's Three, Two, One and Go fields refer to these names, and the CountDown image
    // starts on count_three.
    w_.picture("count_three", "pictures/count_three.png");
    w_.picture("count_two", "pictures/count_two.png");
    w_.picture("count_one", "pictures/count_one.png");
    w_.picture("count_go", "pictures/count_go.png");
}

// Needs gameManager_ to be set, which is why build() makes that root before any button.
Json CoinSceneBuilder::call(const std::string& op) const { return buttonCall(w_, gameManager_, "GameManager2", op); }

Json CoinSceneBuilder::call(const std::string& op, const std::string& arg) const {
    return buttonCall(w_, gameManager_, "GameManager2", op, arg);
}

} // namespace scenekit::coins
