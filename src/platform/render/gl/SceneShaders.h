#pragma once
// GLSL of the scene renderer, in the common subset of GLSL 3.30 and GLSL ES 3.00 (GlProgram
// puts the #version line in front).
namespace rt::shaders {

// The instance layout the surface programs and the shadow map's depth pass read (attribute
// locations):
//   0 position, 1 normal (the unit mesh)
//   2..4 rows of the model matrix, 5 colour, 6 second colour, 7 (pattern, emissive, 0, 0)
// The fragment shader is built once per pattern, lighting and kind of mesh: PATTERN (the
// Pattern number), SHADOWS (0 or 1), REFLECTS (0 or 1, for the patterns that mirror the sky),
// EMISSIVE (0 or 1: unlit, the instance's emissive flag) and FLAT (1 for meshes of flat faces,
// boxes and planes, whose normal is the same all over a face: what depends on it alone comes
// from the vertices) are defined in front of it; the batches keep each apart. A software
// rasteriser runs both sides of every branch, so one shader holding all patterns would pay for
// all of them on every pixel.
// The surface sources follow ShadowMap::kSurfaceVertex and ShadowMap::kSurfaceFragment, which
// give them shadowCoordinates(world, ndl) and shadowAt().
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

} // namespace rt::shaders
