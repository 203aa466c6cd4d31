#pragma once
// The classes of the media module that other headers name without needing their definitions.

namespace rt {

class Animator;
class AudioSource;
class Material;
class ParticleBurst;
class WheelSet;

} // namespace rt
