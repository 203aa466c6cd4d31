// The hurdle builder's entry: SampleScene1 from hurdle_levels.json.
#include "HurdleLevels.h"
#include "SampleScene1Builder.h"

namespace scenekit::hurdle {

Json build(const std::string& descriptionPath) {
    return SampleScene1Builder(HurdleLevels::load(descriptionPath)).build();
}

} // namespace scenekit::hurdle
