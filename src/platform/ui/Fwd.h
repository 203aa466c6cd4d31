#pragma once
// The classes of the UI module that other headers name without needing their definitions.

namespace rt {

class Button;
class Widget;

} // namespace rt
