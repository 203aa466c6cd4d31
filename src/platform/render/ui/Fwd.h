#pragma once
// The classes of the UI drawing library that other headers name without needing their definitions.

namespace rt {

class ImGuiLayer;
class Painter;
class TouchControls;
class UiLayout;

} // namespace rt
