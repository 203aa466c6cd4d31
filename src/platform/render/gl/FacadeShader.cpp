// The house fronts (see FacadeShader.h). Every measure is in metres of the box: its faces toward
// the streets (along its X) carry the door and the shops, its ends (along Z) windows only; the
// top and bottom are left to the roof. The three styles are chosen by PATTERN at build time, so
// each program holds one style's arithmetic only.
#include "platform/render/gl/FacadeShader.h"

namespace rt::shaders {

// Everything sits inside the PATTERN test, so a program built for another pattern has no facade()
// to call. Storeys and bays are whole numbers stretched to fit: a 10 m high, 10 m wide brick wall
// has 9.55 m below its cornice, giving two storeys of 4.775 m and four bays of 2.5 m. The door
// takes bay floor(4 * 0.5) = 2, the third from the left. Openings are measured in metres within a
// cell, so a taller storey gains wall, not taller sashes. Later mixes paint over earlier ones, so
// their order matters. A top or bottom face returns with its inout values untouched.
const char* const kFacadeFragment = R"GLSL(
#if PATTERN >= 15 && PATTERN <= 17
const float kCornice = 0.45;   // the band along the top
const float kStoreyMin = 3.2;  // storeys are at least this high, fitted to the wall
#if PATTERN == 15
const float kBay = 2.7;        // a window and the wall beside it
#elif PATTERN == 16
const float kBay = 3.1;
#else
const float kBay = 1.5;        // the office's mullions
#endif

float facadeHash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

// 1 within lo..hi (corners of a rectangle), else 0.
float inRect(vec2 m, vec2 lo, vec2 hi) {
    vec2 s = step(lo, m) * step(m, hi);
    return s.x * s.y;
}

void facade(vec3 local, vec3 size, vec3 normal, inout vec3 albedo, vec3 glass, inout float specular,
            inout float reflectivity) {
    vec3 an = abs(normal);
    if (an.y > 0.5) return;
    float front = an.x > an.z ? 1.0 : 0.0;
    float width = mix(size.x, size.z, front);
    // Metres from the face's left corner at the foot.
    vec2 p = vec2(mix(local.x, local.z, front) + 0.5 * width, local.y + 0.5 * size.y);
    float top = size.y - kCornice;
    float storey = top / max(floor(top / kStoreyMin), 1.0);
    float bays = max(floor(width / kBay + 0.5), 1.0);
    vec2 cell = vec2(width / bays, storey);
    vec2 index = floor(p / cell);
    vec2 m = p - index * cell;          // metres within the cell
    float c = 0.5 * cell.x;             // the cell's middle
    float ground = 1.0 - step(0.5, index.y);
    float doorBay = front * ground * (1.0 - step(0.5, abs(index.x - floor(bays * 0.5))));
    float cornice = step(top, p.y);
    float tone = 0.78 + 0.4 * facadeHash(index + size.xz);
    vec3 wall = albedo;
    vec3 colour = wall;
    float glazed = 0.0;

#if PATTERN == 15
    // Brick terrace: white-framed sash windows with a glazing bar, a string course at each
    // floor, a panelled front door with a fanlight, a dark plinth.
    vec3 trim = vec3(0.9, 0.88, 0.82);
    float frame = inRect(m, vec2(c - 0.7, 0.7), vec2(c + 0.7, 2.6));
    float pane = inRect(m, vec2(c - 0.55, 0.85), vec2(c + 0.55, 2.45));
    pane *= step(0.05, abs(m.x - c)) * step(0.04, abs(m.y - 1.75));
    float course = (1.0 - ground) * (1.0 - step(0.14, m.y));
    colour = mix(colour, trim * 0.92, course);
    colour = mix(colour, trim, frame);
    float door = doorBay * inRect(m, vec2(c - 0.6, 0.0), vec2(c + 0.6, 2.3));
    float fanlight = door * step(2.0, m.y);
    colour = mix(colour, trim, doorBay * inRect(m, vec2(c - 0.75, 0.0), vec2(c + 0.75, 2.48)));
    colour = mix(colour, vec3(0.12, 0.24, 0.18) * (0.85 + 0.15 * step(0.08, abs(m.x - c))), door);
    glazed = max(pane * (1.0 - doorBay), fanlight);
    colour = mix(colour, wall * 0.55, (1.0 - step(0.45, p.y)) * (1.0 - door));
#elif PATTERN == 16
    // Plaster with shops: shuttered windows above; on the street, shop windows between piers
    // under a striped awning, the shop's glass door in the middle.
    vec3 shutter = vec3(0.2, 0.4, 0.32);
    float upper = 1.0 - ground * front;
    float pane = inRect(m, vec2(c - 0.5, 0.9), vec2(c + 0.5, 2.5));
    float frame = inRect(m, vec2(c - 0.58, 0.82), vec2(c + 0.58, 2.58));
    float shutters = inRect(m, vec2(c - 1.0, 0.9), vec2(c + 1.0, 2.5)) * (1.0 - frame);
    colour = mix(colour, wall * 0.72, frame * upper);
    colour = mix(colour, shutter * (0.9 + 0.2 * step(0.5, fract(m.y * 6.0))), shutters * upper);
    float shop = inRect(m, vec2(0.2, 0.5), vec2(cell.x - 0.2, 2.55)) * ground * front;
    float awning = ground * front * step(2.62, m.y) * (1.0 - step(3.05, m.y));
    float pick = facadeHash(size.zx);
    vec3 stripe = pick < 0.34 ? vec3(0.72, 0.16, 0.13) : pick < 0.67 ? vec3(0.12, 0.45, 0.28) : vec3(0.14, 0.28, 0.62);
    colour = mix(colour, vec3(0.25, 0.24, 0.23), inRect(m, vec2(0.12, 0.0), vec2(cell.x - 0.12, 0.5)) * ground * front);
    colour = mix(colour, mix(stripe, vec3(0.92), step(0.5, fract(p.x / 0.7))), awning);
    float door = doorBay * inRect(m, vec2(c - 0.55, 0.0), vec2(c + 0.55, 2.45));
    glazed = pane * upper + shop;
    colour = mix(colour, vec3(0.18, 0.14, 0.1), door * (1.0 - inRect(m, vec2(c - 0.4, 0.15), vec2(c + 0.4, 2.3))));
#else
    // Office: ribbon glazing between concrete spandrels, mullions every bay; a glass lobby on
    // the street with its doors and a dark canopy over them.
    float ribbon = step(0.9, m.y) * (1.0 - step(cell.y - 0.3, m.y)) * step(0.3, p.x) * (1.0 - step(width - 0.3, p.x));
    float lobby = ground * front * step(0.3, m.y) * (1.0 - step(cell.y - 0.6, m.y)) * step(0.3, p.x) *
                  (1.0 - step(width - 0.3, p.x));
    float mullion = 1.0 - step(0.05, min(m.x, cell.x - m.x));
    float glassAll = max(ribbon * (1.0 - ground * front), lobby);
    colour = mix(colour, vec3(0.26, 0.28, 0.31), glassAll * mullion);
    glazed = glassAll * (1.0 - mullion);
    colour = mix(colour, vec3(0.16, 0.17, 0.19), ground * front * step(cell.y - 0.6, m.y) * (1.0 - step(cell.y - 0.3, m.y)));
    float doors = doorBay * inRect(m, vec2(0.1, 0.3), vec2(cell.x - 0.1, 2.4));
    glass = mix(glass, glass * 0.55, doors);
#endif

    colour = mix(colour, glass * tone, glazed);
    colour = mix(colour, wall * 0.82 + 0.1, cornice);
    albedo = colour;
    reflectivity = 0.35 * glazed;
    specular = mix(specular, 0.7, glazed);
}
#endif
)GLSL";

} // namespace rt::shaders
