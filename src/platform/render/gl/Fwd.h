#pragma once
// The classes of the GL drawing library that other headers name without needing their definitions.

namespace rt {

class OffscreenTarget;
class TextureCache;

} // namespace rt
