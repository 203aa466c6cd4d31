#pragma once
// GLSL of the Low drawing (SceneRenderer's path for weak graphics), in the common subset of
// GLSL 3.30 and GLSL ES 3.00. The surface programs read the instance layout of SceneShaders.h.
//
// Everything that varies is worked out per vertex: the sun and the sky's light on the
// vertex's normal, the fog, the sky's reflection on glass; a pixel only interpolates (a pixel
// with nothing of its own to add gets its colour fogged at the vertex). The shapes that the
// light map holds (BAKED 1: the still ground's surfaces) add one lookup in BakedLight's light
// map, which holds the look of the topmost up-facing surface on the ground seen from above (its
// pattern, the sun, the still world's shadows): their up-facing pixels (the instance's fourth
// parameter is 1) take its colour. The other still shapes (houses, trees) are drawn as the
// moving ones are.
namespace rt::shaders {

// BAKED (0 or 1) and FOG_PIXEL (0 or 1: the fog per pixel, for shapes so large that it would
// not bend between their vertices; the distance comes from the pixel's depth and its place on
// the screen, uPixelToRay) and WINDOWS (0 or 1: the facade pattern's windows, the one
// pattern drawn per pixel, as it covers whole streets) are defined in front of both.
extern const char* const kLowVertex;
extern const char* const kLowFragment;

// The moving shapes' shadows: each drawn flattened along the sun onto the plane of the ground
// under it (the instance's fourth parameter), dark and see-through, every pixel once (a shape's
// triangles lie on one plane, drawn with the depth test GL_LESS and depth writes, so a second
// layer on a pixel fails the test).
extern const char* const kMoverShadowVertex;
extern const char* const kMoverShadowFragment;

// BakedLight's pass of the still world's depth from the sun.
extern const char* const kBakeDepthVertex;
extern const char* const kBakeDepthFragment;

} // namespace rt::shaders
