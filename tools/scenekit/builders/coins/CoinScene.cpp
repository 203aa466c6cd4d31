// The coin course builder's entry: SampleScene2 from coin_levels.json.
#include "CoinLevels.h"
#include "CoinSceneBuilder.h"

namespace scenekit::coins {

Json build(const std::string& descriptionPath) { return CoinSceneBuilder(CoinLevels::load(descriptionPath)).build(); }

} // namespace scenekit::coins
