#pragma once
// Scene data for the headless autopilot: the line a level is meant to be driven along and the
// prompts a driver answers on the way. It is never game logic; the game ignores it.
#include <vector>

#include "kit/SceneWriter.h"

namespace scenekit {

using Id = SceneWriter::Id;

struct DrivingLineSpec {
    std::vector<V3> points;         // world points on the ground, in driving order
    int cruiseKmh = 36, cornerKmh = 16;
    std::vector<Id> startButtons;   // pressed once at the start
    std::vector<Id> clickWhenShown; // pressed whenever they show
    std::vector<Id> engineOffWhenShown; // prompts asking for the engine to be switched off
    bool startsEngine = true;           // false: the level starts the engine (written only then)
};

// A child "DrivingLine" of `parent` holding the line.
Id drivingLine(SceneWriter& w, Id parent, const DrivingLineSpec& line);

} // namespace scenekit
