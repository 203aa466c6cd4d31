#include "kit/DrivingLine.h"

namespace scenekit {

Id drivingLine(SceneWriter& w, Id parent, const DrivingLineSpec& line) {
    Id id = w.child(parent, "DrivingLine");
    Json points = Json::array();
    for (V3 p : line.points) points.push_back(vec(p));
    Json fields = {{"points", points},
                   {"cruiseKmh", line.cruiseKmh},
                   {"cornerKmh", line.cornerKmh},
                   {"startButtons", w.paths(line.startButtons)},
                   {"clickWhenShown", w.paths(line.clickWhenShown)},
                   {"engineOffWhenShown", w.paths(line.engineOffWhenShown)}};
    // Written only when set, so the lines of levels that leave it at its default read as before.
    if (!line.startsEngine) fields["startsEngine"] = false;
    w.add(id, "DrivingLine", fields);
    return id;
}

} // namespace scenekit
