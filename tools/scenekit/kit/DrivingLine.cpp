#include "kit/DrivingLine.h"

namespace scenekit {

Id drivingLine(SceneWriter& w, Id parent, const DrivingLineSpec& line) {
    Id id = w.child(parent, "DrivingLine");
    Json points = Json::array();
    for (V3 p : line.points) points.push_back(vec(p));
    w.add(id, "DrivingLine", {{"points", points},
                              {"cruiseKmh", line.cruiseKmh},
                              {"cornerKmh", line.cornerKmh},
                              {"startButtons", w.paths(line.startButtons)},
                              {"clickWhenShown", w.paths(line.clickWhenShown)},
                              {"engineOffWhenShown", w.paths(line.engineOffWhenShown)}});
    return id;
}

} // namespace scenekit
