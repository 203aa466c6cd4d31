// The route builder's entry: GamePlay from route_levels.json.
#include "GamePlayBuilder.h"
#include "RouteLevels.h"

namespace scenekit::route {

Json build(const std::string& descriptionPath) { return GamePlayBuilder(RouteLevels::load(descriptionPath)).build(); }

} // namespace scenekit::route
