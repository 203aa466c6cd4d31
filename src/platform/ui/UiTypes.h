#pragma once
#include "platform/scene/Fwd.h"

namespace rt {
// Registers the UI components (panels, buttons, texts, images).
void registerUiTypes(TypeRegistry& r);
} // namespace rt
