#pragma once

namespace rt {
class TypeRegistry;
// Registers the UI components (panels, buttons, texts, images).
void registerUiTypes(TypeRegistry& r);
} // namespace rt
