#pragma once
// The town's house fronts, drawn on a plain box by the surface fragment shader: storeys of
// windows, a door, shop fronts or ribbon glazing, a plinth and a cornice, all in metres of the
// box, so one box of twelve triangles reads as a building at any size.
namespace rt::shaders {

// GLSL defining facade(...), put in front of kSurfaceFragment; it draws for the PATTERN the
// surface program is built for (15 brick terrace, 16 plaster with shops, 17 office) and nothing
// for any other.
extern const char* const kFacadeFragment;

} // namespace rt::shaders
