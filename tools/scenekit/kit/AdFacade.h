#pragma once
// The ad facade object every level scene carries, with the networks' identifiers as scene
// settings: the primary network's test ad units and the secondary network's game id and
// placements, in test mode. A release build would put its own identifiers here.
#include "kit/SceneWriter.h"

namespace scenekit {

SceneWriter::Id adFacade(SceneWriter& w);

} // namespace scenekit
