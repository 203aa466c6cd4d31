// The scene's GLSL (the layouts and defines are in SceneShaders.h; the shadow lookup is
// ShadowMap's).
//
//   surface vertex     the vector to the eye, the unit normal, what of the lighting is linear in
//                      the position or the same all over a flat face; the shape's own frame
//                      for the patterns
//   surface fragment   noise and line helpers; the patterns by number (1 road, 2 grass,
//                      3 brick, 4 glass, 5 stripes, 6 sky, 7 checker, 8 wheel, 9 water,
//                      10 windows, 11 sand, 12 metal, 13 tiles, 14 leaves, 15-17 house
//                      fronts from FacadeShader); sun, sky and
//                      shadow lighting; fog
//   sky                one screen-filling triangle at the far plane: gradient and sun glow
#include "platform/render/gl/SceneShaders.h"

namespace rt::shaders {

// ---- surface vertex -----------------------------------------------------------------------------

const char* const kSurfaceVertex = R"GLSL(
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
uniform vec3 uAmbientBase;
uniform vec3 uAmbientUp;
uniform vec3 uSunWrap;

// What is linear in the position is worked out here and interpolates exactly; on a flat face
// (FLAT) the normal and what depends on it alone are the same all over it.
out vec3 vToEye;        // the camera minus the position
out float vSunAlong;    // vToEye . uToSun
out vec3 vNormal;       // unit at the vertices
out float vNormalAlong; // vToEye . normal, on a flat face
flat out vec3 vFaceNormal;
flat out float vFaceNdl;    // normal . uToSun
flat out vec3 vFaceSkyLight; // the light that does not depend on the shadow (see the fragment)
out vec3 vLocal;        // metres along the shape's own axes, from its centre
flat out vec3 vLocalNormal;  // the unit mesh's normal
flat out vec3 vSize;         // the shape's extent in metres along its axes
flat out vec4 vColor;
flat out vec4 vSecond;
flat out vec4 vParams;

void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 s2 = max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-10));
    // For a model of rotation times scale, the inverse transpose applied to n is M (n / s^2).
    vec3 n = normalize(c0 * (aNormal.x / s2.x) + c1 * (aNormal.y / s2.y) + c2 * (aNormal.z / s2.z));
    vec3 toEye = uCameraPos - world;
    float ndl = dot(n, uToSun);
    vToEye = toEye;
    vSunAlong = dot(toEye, uToSun);
    vNormal = n;
    vNormalAlong = dot(toEye, n);
    vFaceNormal = n;
    vFaceNdl = ndl;
    vFaceSkyLight = uAmbientBase + uAmbientUp * n.y + uSunWrap * (ndl + 1.0);
    vSize = sqrt(s2);
    vLocal = aPos * vSize;
    vLocalNormal = aNormal;
    vColor = iColor;
    vSecond = iSecond;
    vParams = iParams;
    shadowCoordinates(world, ndl);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)GLSL";

// ---- surface fragment ---------------------------------------------------------------------------

const char* const kSurfaceFragment = R"GLSL(
in vec3 vToEye;
in float vSunAlong;
in vec3 vNormal;
in float vNormalAlong;
flat in vec3 vFaceNormal;
flat in float vFaceNdl;
flat in vec3 vFaceSkyLight;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vSize;
flat in vec4 vColor;
flat in vec4 vSecond;
flat in vec4 vParams;

uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform sampler2D uNoise;
// Terms of the lighting and the fog that are the same all over the frame, worked out once on
// the CPU (SceneRenderer's frame set-up says what each is) instead of again on every pixel.
uniform vec3 uAmbientBase;  // the sky's light on a side face
uniform vec3 uAmbientUp;    // what it gains on a face up, loses on a face down
uniform vec3 uSunDiffuse;   // the sun's colour times its share on a lit face
uniform vec3 uSunWrap;      // the sun's colour times the wrap's share per unit of (n.l + 1)
uniform vec3 uFogGlow;      // how much warmer the fog is straight towards the sun
uniform float uFogDensity2; // the fog density, squared

layout(location = 0) out vec4 outColor;

float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

// Noise from a tiling texture of three octaves (NoiseTexture): one lookup instead of a dozen
// hashes, and filtered in the distance instead of shimmering. One tile spans 32 units of p.
float fbm(vec2 p) { return texture(uNoise, p * (1.0 / 32.0)).r; }
float valueNoise(vec2 p) { return texture(uNoise, p * (1.0 / 8.0) + vec2(0.37, 0.71)).g; }

// A line of half width w at distance d, anti-aliased by the screen footprint.
float line(float d, float w) {
    float aa = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(w - aa, w + aa, abs(d));
}

// In-face coordinates (metres) of the face the fragment lies on.
vec2 faceUV() {
    vec3 n = abs(vLocalNormal);
    if (n.y >= n.x && n.y >= n.z) return vLocal.xz;
    if (n.x >= n.z) return vec2(vLocal.z, vLocal.y);
    return vec2(vLocal.x, vLocal.y);
}

vec3 skyColour(vec3 dir) {
    float h = clamp(dir.y, -1.0, 1.0);
    vec3 up = mix(uSkyHorizon, uSkyZenith, sqrt(max(h, 0.0)));
    return h >= 0.0 ? up : mix(uSkyHorizon, uSkyHorizon * 0.82, min(-h * 4.0, 1.0));
}

// A software rasteriser pays for every operation on every pixel, and for each component of a
// vector: what is the same all over a face or linear across it comes from the vertices.
void main() {
    vec3 toEye = vToEye;
    vec3 world = uCameraPos - toEye; // for the patterns
    // Only front faces are drawn (every surface pass culls the back ones), so the normal needs
    // no turning round.
#if FLAT && PATTERN != 9
    vec3 n = vFaceNormal;
#else
    // The vertices' normals are unit; between them, on round shapes, the interpolated one is a
    // little shorter (|n|^2 down to 0.96 between the 16 sides of a cylinder), and one Newton step
    // of 1 / sqrt from 1 makes it unit again to within 0.1%.
    vec3 n = vNormal * (1.5 - 0.5 * dot(vNormal, vNormal));
#endif
    float dist2 = max(dot(toEye, toEye), 1e-8);
#if REFLECTS
    vec3 v = toEye * inversesqrt(dist2);
#endif

    vec3 albedo = vColor.rgb;
    vec3 second = vSecond.rgb;
    float alpha = vColor.a;
    float specular = 0.08;
    float shininess = 24.0;
    float reflectivity = 0.0;

#if PATTERN == 1                   // road: asphalt with lane markings along its long axis
    float grain = fbm(world.xz * 3.0);
    albedo *= 0.9 + 0.2 * grain;
    if (vLocalNormal.y > 0.5) {
        bool alongZ = vSize.z >= vSize.x;
        float across = alongZ ? vLocal.x : vLocal.z;
        float along = alongZ ? vLocal.z : vLocal.x;
        float halfWidth = 0.5 * (alongZ ? vSize.x : vSize.z);
        float marks = 0.0;
        if (halfWidth > 2.5) marks = max(marks, line(halfWidth - abs(across) - 0.45, 0.09));
        if (halfWidth > 3.0) marks = max(marks, line(across, 0.08) * step(fract(along / 6.0), 0.5));
        albedo = mix(albedo, vec3(0.93, 0.92, 0.86), marks);
    }
#elif PATTERN == 2                  // grass: patches of two greens and mowing stripes
    float n1 = fbm(world.xz * 0.35);
    float n2 = valueNoise(world.xz * 4.0);
    albedo *= 0.78 + 0.32 * n1 + 0.08 * n2;
    albedo = mix(albedo, albedo * vec3(1.1, 1.05, 0.7), smoothstep(0.55, 0.8, n1) * 0.5);
    albedo *= 0.96 + 0.04 * step(0.5, fract(world.x / 6.0));
#elif PATTERN == 3                  // brick: staggered courses in mortar (second colour)
    vec2 uv = faceUV() / vec2(0.6, 0.25);
    float row = floor(uv.y);
    uv.x += 0.5 * mod(row, 2.0);
    vec2 f = fract(uv);
    float mortar = max(line(min(f.x, 1.0 - f.x) * 0.6, 0.02), line(min(f.y, 1.0 - f.y) * 0.25, 0.012));
    float tone = 0.85 + 0.3 * hash12(floor(uv) + row * 17.0);
    albedo = mix(albedo * tone, second, mortar);
#elif PATTERN == 4                  // glass: tinted, reflecting the sky
    float rim = 1.0 - max(dot(n, v), 0.0);
    reflectivity = 0.35 + 0.55 * rim * rim * rim;
    alpha = mix(alpha, 1.0, reflectivity * 0.6);
    specular = 0.9;
    shininess = 90.0;
#elif PATTERN == 5                  // stripes: diagonal bands of the two colours
    float s = (vLocal.x + vLocal.y + vLocal.z) / 0.5;
    albedo = mix(albedo, second, smoothstep(0.45, 0.55, abs(fract(s) - 0.5) * 2.0));
#elif PATTERN == 7                  // checker: one-metre squares
    vec2 uv = floor(faceUV() + 0.001);
    albedo = mod(uv.x + uv.y, 2.0) < 0.5 ? albedo : second;
#elif PATTERN == 8                  // wheel: tyre with a hub and spokes on the sides
    if (abs(vLocalNormal.y) > 0.5) {
        vec2 q = vec2(vLocal.x / max(vSize.x, 1e-4), vLocal.z / max(vSize.z, 1e-4)) * 2.0;
        float r = length(q);
        float a = atan(q.y, q.x);
        float hub = 1.0 - smoothstep(0.6, 0.64, r);
        float spokes = step(0.2, r) * step(0.0, sin(a * 5.0)) * 0.55;
        albedo = mix(albedo, second * (1.0 - spokes), hub);
        specular = 0.3 * hub;
    }
#elif PATTERN == 9                  // water: ripples and the sky in it
    float w = valueNoise(world.xz * 0.8 + uTime * 0.4) + valueNoise(world.xz * 1.7 - uTime * 0.3);
    n = normalize(n + vec3(w - 1.0, 0.0, w - 1.0) * 0.08);
    reflectivity = 0.4;
    specular = 0.8;
    shininess = 80.0;
#elif PATTERN == 10                 // windows: a facade with rows of windows in the second colour
    if (abs(vLocalNormal.y) < 0.5) {
        vec2 uv = faceUV() + 0.5 * vSize.xy;
        vec2 cell = vec2(3.0, 3.2);
        vec2 f = fract(uv / cell);
        float win = step(0.22, f.x) * step(f.x, 0.78) * step(0.3, f.y) * step(f.y, 0.82);
        win *= step(2.0, uv.y); // no windows in the ground floor's lower part
        float lit = hash12(floor(uv / cell));
        albedo = mix(albedo, second * (0.8 + 0.3 * lit), win);
        reflectivity = 0.35 * win;
        specular = mix(specular, 0.7, win);
    }
#elif PATTERN == 11                 // sand and dirt
    albedo *= 0.85 + 0.25 * fbm(world.xz * 1.5);
#elif PATTERN == 12                 // metal
    specular = 0.7;
    shininess = 60.0;
    reflectivity = 0.15;
#elif PATTERN == 13                 // tiles: square paving slabs, joints in the second colour
    vec2 uv = faceUV() / 0.6;
    vec2 f = fract(uv);
    float joint = max(line(min(f.x, 1.0 - f.x) * 0.6, 0.015), line(min(f.y, 1.0 - f.y) * 0.6, 0.015));
    float tone = 0.9 + 0.15 * hash12(floor(uv));
    albedo = mix(albedo * tone, second, joint);
#elif PATTERN == 14                 // leaves: clumps of light and dark foliage
    float n1 = fbm(world.xz * 1.3 + world.y * 0.7);
    float n2 = valueNoise(world.xy * 3.1 + world.z);
    albedo *= 0.7 + 0.45 * n1 + 0.15 * n2;
    specular = 0.03;
#elif PATTERN >= 15 && PATTERN <= 17 // house fronts (FacadeShader)
    facade(vLocal, vSize, vLocalNormal, albedo, second, specular, reflectivity);
#endif

    vec3 colour;
#if PATTERN == 6                   // sky: the gradient itself, unlit
    colour = mix(second, albedo, clamp(normalize(-toEye).y * 1.5, 0.0, 1.0));
    outColor = vec4(colour, alpha);
    return;
#endif
#if EMISSIVE
    colour = albedo;
#else
#if FLAT && PATTERN != 9
    float ndl = vFaceNdl;
    float nt = vNormalAlong;
    vec3 skyLight = vFaceSkyLight;
#else
    float ndl = dot(n, uToSun);
    float nt = dot(n, toEye);
    vec3 skyLight = uAmbientBase + uAmbientUp * n.y + uSunWrap * (ndl + 1.0);
#endif
    float diffuse = max(ndl, 0.0);
    // Looked up on every pixel either way (both sides of a branch run), then dropped where the
    // face turns away from the sun.
    float shadow = shadowAt();
    shadow = diffuse > 0.0 ? shadow : 0.0;
    // Blinn's highlight (n.h)^s, h = (l + v) / |l + v|, without pow (exp and log cost dearly):
    // Schlick's x / (m - m x + x) for x^m, with x = (n.h)^2 and m = s / 2, which needs no
    // normalising of h: (n.h)^2 = p^2 / q, p = dist (n.l + n.v), q = dist^2 |l + v|^2 =
    // 2 dist (dist + t.l) (t the vector to the eye), and then x / (m - m x + x) =
    // p^2 / (m q - (m - 1) p^2), whose denominator is at least q (p^2 <= q), so above 0
    // wherever p is.
    float dist = sqrt(dist2);
    float p = max(dist * ndl + nt, 0.0);
    float p2 = p * p;
    float m = 0.5 * shininess;
    float shine = p2 / max(m * 2.0 * dist * (dist + vSunAlong) - (m - 1.0) * p2, 1e-8);
    // The sky's light, brighter from above, and a little wrap of the sun on the shadow side
    // that keeps shapes readable (skyLight); the sun.
    vec3 light = skyLight + uSunDiffuse * (diffuse * shadow);
    colour = albedo * light + uSunColor * (shine * specular * shadow);
#if REFLECTS
    colour = mix(colour, skyColour(reflect(-v, n)), reflectivity);
#endif
#endif

    // Distance fog towards the horizon colour, warmer towards the sun: the colour is kept by
    // 1 / (1 + fd^2 + fd^4 / 2), close to exp(-fd^2) without exp, fd the density times the
    // distance (squared, it needs no square root).
    float fd2 = dist2 * uFogDensity2;
    float kept = 1.0 / (1.0 + fd2 + 0.5 * fd2 * fd2);
#if EMISSIVE
    kept = 0.5 + 0.5 * kept; // lamps shine through half of it
#endif
    // The glow: (the cosine of the view's angle away from the sun)^8, from its square.
    float glow = max(-vSunAlong, 0.0);
    glow = glow * glow / dist2;
    glow *= glow;
    vec3 fogColour = uSkyHorizon + uFogGlow * (glow * glow);
    outColor = vec4(fogColour + (colour - fogColour) * kept, alpha);
}
)GLSL";

// ---- sky ----------------------------------------------------------------------------------------

const char* const kSkyVertex = R"GLSL(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    // One triangle that covers the screen, at the far plane: drawn after the shapes with the
    // depth test, it is shaded only where nothing else is.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The points of the near and far planes under a pixel unproject with a w that is the same
    // all over the screen, so the ray between them may be interpolated.
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// The ray is normalised per pixel because its interpolated length varies, while the gradient and
// sun thresholds need a unit direction; uToSun must be unit too. The square root brings the zenith
// colour in quickly: at dir.y = 0.25 the mix is already half. Below the horizon the colour darkens
// to 0.82 of itself, reached at dir.y = -0.25. skyColour in kSurfaceFragment repeats this gradient
// for reflections, so change both together. The disc is full within about 2.1 degrees of the sun
// and gone by 3.3. Clamping the cosine at 0 matters because the even twelfth power would otherwise
// glow opposite the sun as well.
const char* const kSkyFragment = R"GLSL(
in vec3 vRay;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    vec3 c = mix(uSkyHorizon, uSkyZenith, sqrt(clamp(h, 0.0, 1.0)));
    if (h < 0.0) c = mix(uSkyHorizon, uSkyHorizon * 0.82, min(-h * 4.0, 1.0));
    float sun = max(dot(dir, uToSun), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s12 = s4 * s4 * s4;
    c += uSunColor * (smoothstep(0.9983, 0.9993, sun) * 1.2 + s12 * 0.12);
    outColor = vec4(c, 1.0);
}
)GLSL";

} // namespace rt::shaders
