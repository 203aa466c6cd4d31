// The Low drawing's GLSL (what each is for is in LowShaders.h).
//
//   surface vertex     light, pattern tones, sky reflection and fog of a vertex; the light map's
//                      coordinates for the still world
//   surface fragment   the interpolated colour, or the light map's where a still surface faces up; a
//                      house's front laid out per pixel (FacadeShader) under the vertex's light
//   mover shadows      flattened along the sun onto the ground's plane
//   bake pass          the still world's depth from the sun
#include "platform/render/gl/LowShaders.h"

namespace rt::shaders {

// ---- surface vertex -----------------------------------------------------------------------------

const char* const kLowVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iSecond;
layout(location = 7) in vec4 iParams;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
// The frame's constant terms, as the High programs get them (SceneRenderer's frame set-up).
uniform vec3 uAmbientBase;
uniform vec3 uAmbientUp;
uniform vec3 uSunDiffuse;
uniform vec3 uSunWrap;
uniform vec3 uFogGlow;
uniform float uFogDensity2;

// A pixel that changes the colour (the light map, a front's windows) or works out the fog
// (FOG_PIXEL) gets the colour and the fog apart; every other pixel gets them mixed already.
#define FOG_APART (BAKED || WINDOWS || PATTERN >= 15 || FOG_PIXEL)
out vec4 vLit;       // the colour, lit (and fogged unless FOG_APART), and its alpha
#if FOG_APART
out vec3 vFogColour;
#endif
#if FOG_PIXEL
flat out float vKeptFloor; // what of the colour the fog keeps at least (lamps shine through)
#elif FOG_APART
out float vKept;     // the share of the colour the fog keeps
#endif
#if WINDOWS
out vec2 vWinUV;           // metres across and up the face, from its corner
flat out float vWinFace;   // 1 on the side faces
out vec3 vWinColour;       // a window's glass, lit and reflecting the sky
#endif
#if PATTERN >= 15
// A house's front (FacadeShader), laid out per pixel and lit by the vertex's light.
out vec3 vFrontLocal;        // metres along the box's axes from its centre
flat out vec3 vFrontSize;
flat out vec3 vFrontNormal;  // the unit box's
flat out vec3 vFrontWall;
flat out vec3 vFrontGlass;
out vec3 vFrontLight;
out vec3 vFrontSky;          // the sky the glass mirrors
#endif
#if BAKED
uniform vec4 uMapFromWorld; // u = x * .x + .y, v = z * .z + .w
out vec2 vMapUV;
out float vUp;      // 1 where the surface takes the light map (faces up, the map holds it)
#endif

vec3 skyColour(vec3 dir) {
    float h = clamp(dir.y, -1.0, 1.0);
    vec3 up = mix(uSkyHorizon, uSkyZenith, sqrt(max(h, 0.0)));
    return h >= 0.0 ? up : mix(uSkyHorizon, uSkyHorizon * 0.82, min(-h * 4.0, 1.0));
}

void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 s2 = max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-10));
    vec3 n = normalize(c0 * (aNormal.x / s2.x) + c1 * (aNormal.y / s2.y) + c2 * (aNormal.z / s2.z));
    vec3 toEye = uCameraPos - world;
    float dist2 = max(dot(toEye, toEye), 1e-8);
    vec3 v = toEye * inversesqrt(dist2);
    float ndl = dot(n, uToSun);
    int pattern = int(iParams.x + 0.5);
    bool emissive = iParams.y > 0.5;

    // The patterns' average tone where the High look draws a fine pattern of two colours.
    vec3 albedo = iColor.rgb;
    float alpha = iColor.a;
#if !WINDOWS
    if (pattern == 10) albedo = mix(albedo, iSecond.rgb, 0.3);       // windows, far away
    else
#endif
    if (pattern == 3) albedo = mix(albedo, iSecond.rgb, 0.12);  // brick and mortar
    else if (pattern == 13) albedo = mix(albedo, iSecond.rgb, 0.06); // tiles and joints

    vec3 sky = uAmbientBase + uAmbientUp * n.y + uSunWrap * (ndl + 1.0);
    vec3 colour = emissive ? albedo : albedo * (sky + uSunDiffuse * max(ndl, 0.0));
    float reflectivity = 0.0;
    if (pattern == 4) { // glass: more of the sky and more opaque at grazing angles
        float rim = 1.0 - max(dot(n, v), 0.0);
        reflectivity = 0.35 + 0.55 * rim * rim * rim;
        alpha = mix(alpha, 1.0, reflectivity * 0.6);
    } else if (pattern == 9) reflectivity = 0.4;  // water
#if !WINDOWS
    else if (pattern == 10) reflectivity = 0.1;   // windows, far away
#endif
    else if (pattern == 12) reflectivity = 0.15;  // metal
    if (!emissive) colour = mix(colour, skyColour(reflect(-v, n)), reflectivity);

    // The fog of the High look (1 / (1 + fd^2 + fd^4 / 2), warmer towards the sun).
    float fd2 = dist2 * uFogDensity2;
    float kept = 1.0 / (1.0 + fd2 + 0.5 * fd2 * fd2);
    float keptFloor = emissive ? 0.5 : 0.0;
    float glow = max(-dot(toEye, uToSun), 0.0);
    glow = glow * glow / dist2;
    glow *= glow;
    vec3 fogColour = uSkyHorizon + uFogGlow * (glow * glow);
    if (pattern == 6) { // the sky pattern: the gradient itself, unlit and clear of fog
        colour = mix(iSecond.rgb, albedo, clamp(-v.y * 1.5, 0.0, 1.0));
        keptFloor = 1.0;
    }
#if WINDOWS
    // The High look's facade: rows of windows of the second colour on the side faces.
    vec3 size = sqrt(s2);
    vec3 local = aPos * size;
    vec3 an = abs(aNormal);
    vWinUV = (an.x >= an.z ? vec2(local.z, local.y) : vec2(local.x, local.y)) + 0.5 * size.xy;
    vWinFace = an.y < 0.5 ? 1.0 : 0.0;
    vWinColour = mix(iSecond.rgb * 0.95 * (sky + uSunDiffuse * max(ndl, 0.0)), skyColour(reflect(-v, n)), 0.35);
#endif
#if PATTERN >= 15
    vFrontSize = sqrt(s2);
    vFrontLocal = aPos * vFrontSize;
    vFrontNormal = aNormal;
    vFrontWall = albedo;
    vFrontGlass = iSecond.rgb;
    vFrontLight = emissive ? vec3(1.0) : sky + uSunDiffuse * max(ndl, 0.0);
    vFrontSky = skyColour(reflect(-v, n));
#endif
#if FOG_PIXEL
    vLit = vec4(colour, alpha);
    vFogColour = fogColour;
    vKeptFloor = keptFloor;
#elif FOG_APART
    vLit = vec4(colour, alpha);
    vFogColour = fogColour;
    vKept = keptFloor + (1.0 - keptFloor) * kept;
#else
    vLit = vec4(mix(fogColour, colour, keptFloor + (1.0 - keptFloor) * kept), alpha);
#endif
#if BAKED
    vMapUV = vec2(world.x * uMapFromWorld.x + uMapFromWorld.y, world.z * uMapFromWorld.z + uMapFromWorld.w);
    vUp = iParams.z * clamp((n.y - 0.6) * 5.0, 0.0, 1.0);
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)GLSL";

// ---- surface fragment ---------------------------------------------------------------------------

const char* const kLowFragment = R"GLSL(
#define FOG_APART (BAKED || WINDOWS || PATTERN >= 15 || FOG_PIXEL)
in vec4 vLit;
#if FOG_APART
in vec3 vFogColour;
#endif
#if FOG_PIXEL
flat in float vKeptFloor;
uniform float uFogDensity2;
// The view's ray through a pixel over its depth, from the pixel's place: q = xy * .xy + .zw.
uniform vec4 uPixelToRay;
#elif FOG_APART
in float vKept;
#endif
#if WINDOWS
in vec2 vWinUV;
flat in float vWinFace;
in vec3 vWinColour;
#endif
#if PATTERN >= 15
in vec3 vFrontLocal;
flat in vec3 vFrontSize;
flat in vec3 vFrontNormal;
flat in vec3 vFrontWall;
flat in vec3 vFrontGlass;
in vec3 vFrontLight;
in vec3 vFrontSky;
#endif
#if BAKED
in vec2 vMapUV;
in float vUp;
uniform sampler2D uLightMap;
#endif
layout(location = 0) out vec4 outColor;

void main() {
#if !FOG_APART
    outColor = vLit;
#else
#if FOG_PIXEL
    // The distance to the eye from the pixel's depth (1 / w) and its ray: nothing to interpolate.
    vec2 q = gl_FragCoord.xy * uPixelToRay.xy + uPixelToRay.zw;
    float depth = 1.0 / gl_FragCoord.w;
    float fd2 = depth * depth * (1.0 + dot(q, q)) * uFogDensity2;
    float kept = vKeptFloor + (1.0 - vKeptFloor) / (1.0 + fd2 + 0.5 * fd2 * fd2);
#else
    float kept = vKept;
#endif
    vec3 colour = vLit.rgb;
#if WINDOWS
    vec2 f = fract(vWinUV / vec2(3.0, 3.2));
    float win = step(0.22, f.x) * step(f.x, 0.78) * step(0.3, f.y) * step(f.y, 0.82) * step(2.0, vWinUV.y) * vWinFace;
    colour = mix(colour, vWinColour, win);
#endif
#if PATTERN >= 15
    vec3 front = vFrontWall;
    float specular = 0.0, reflectivity = 0.0;
    facade(vFrontLocal, vFrontSize, vFrontNormal, front, vFrontGlass, specular, reflectivity);
    colour = mix(front * vFrontLight, vFrontSky, reflectivity);
#endif
#if BAKED
    // Alpha 0 where the map holds no surface (yet).
    vec4 t = texture(uLightMap, vMapUV);
    colour = mix(colour, t.rgb, vUp * t.a);
#endif
    outColor = vec4(vFogColour + (colour - vFogColour) * kept, vLit.a);
#endif
}
)GLSL";

// ---- mover shadows ------------------------------------------------------------------------------

const char* const kMoverShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 7) in vec4 iParams; // z: the height of the ground under the shape
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform float uAlpha;       // how dark a shadow is, before the fog
uniform float uFogDensity2;
out float vAlpha;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    float plane = iParams.z;
    float above = max(world.y - plane, 0.0) / uToSun.y;
    vec3 ground = vec3(world.x - uToSun.x * above, plane, world.z - uToSun.z * above);
    vec3 toEye = uCameraPos - ground;
    float fd2 = dot(toEye, toEye) * uFogDensity2;
    vAlpha = uAlpha / (1.0 + fd2 + 0.5 * fd2 * fd2);
    // Moved 2% of the way to the eye: the same pixels (a scaling about the eye keeps the plane a
    // plane), in front of a kerb or a pavement a little above the ground's plane.
    gl_Position = uViewProj * vec4(uCameraPos - toEye * 0.98, 1.0);
}
)GLSL";

// Writes black, so with ordinary source-alpha blending the ground keeps 1 - vAlpha of its colour.
// The fog is already in vAlpha: at fd2 = 1 the vertex stage divides uAlpha by 1 + 1 + 0.5 = 2.5,
// and a shadow of 0.5 arrives here as 0.2. A second layer on the same pixel would darken it again
// (0.5 twice leaves a quarter of the light, not half), which is why the depth test has to reject
// it. The vertex stage also divides by uToSun.y, so the pair needs a sun above the horizon. vAlpha
// must keep the same name and type in both stages.
const char* const kMoverShadowFragment = R"GLSL(
in float vAlpha;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(0.0, 0.0, 0.0, vAlpha); }
)GLSL";

// ---- bake passes --------------------------------------------------------------------------------

const char* const kBakeDepthVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)GLSL";

// The result of this pass is the depth that the rasteriser takes from gl_Position; the white is
// only a constant for a colour output. The shader neither discards nor writes gl_FragDepth, so the
// stored depth is exactly that of the triangle, and the depth test may run before the shader.
// Adding either would change what the map holds or cost that early test. The vertex stage reads
// the position and the three instance rows at the same locations as the surface programs, so the
// same vertex and instance layout serves both.
const char* const kBakeDepthFragment = R"GLSL(
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(1.0); }
)GLSL";

} // namespace rt::shaders
