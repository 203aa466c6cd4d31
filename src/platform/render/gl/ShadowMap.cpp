#include "platform/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/OffscreenTarget.h"

namespace rt {

namespace {

constexpr float kDepthRange = 300; // metres before and behind the focus along the sun
constexpr float kDepthStep = 64;   // metres the region moves at a time along the sun
// The focus lies this share of the radius ahead of the camera, so most of the map covers what
// the camera sees rather than what is behind it.
constexpr float kFocusAhead = 0.55f;

// The depth pass reads the instance layout of the surface programs (see SceneShaders.h).
const char* const kDepthVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)GLSL";

const char* const kDepthFragment = R"GLSL(
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(1.0); }
)GLSL";

struct Region {
    Mat4 lightView;
    Vec3 centre;    // in the light's view space, snapped to the steps
    float halfSize; // metres across the sun either side of the centre
    Mat4 viewProj;
};

Region regionOf(const Vec3& sunDirection, const Vec3& focus, const ShadowMap::Settings& s) {
    Region r;
    Quat lightRot = Quat::lookRotation(sunDirection, std::fabs(sunDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    r.lightView = Mat4::view({}, lightRot);
    Vec3 c = r.lightView.transformPoint(focus);
    r.halfSize = s.radius + ShadowMap::kStep;
    float texel = 2 * r.halfSize / float(s.size);
    float step = texel * std::round(ShadowMap::kStep / texel);
    c.x = std::floor(c.x / step) * step;
    c.y = std::floor(c.y / step) * step;
    c.z = std::floor(c.z / kDepthStep) * kDepthStep; // the depth range is wide: coarse steps do
    r.centre = c;
    Mat4 proj = Mat4::orthographic(c.x - r.halfSize, c.x + r.halfSize, c.y - r.halfSize, c.y + r.halfSize,
                                   -c.z - kDepthRange, -c.z + kDepthRange);
    r.viewProj = proj * r.lightView;
    return r;
}

} // namespace

const char* const ShadowMap::kSurfaceVertex = R"GLSL(
uniform mat4 uLightViewProj;
out vec3 vLight;
// The light's projection is orthographic (w = 1), so the map's coordinates are an affine
// function of the position: worked out per vertex, they interpolate exactly. The depth is
// biased against acne by the sun's angle to the surface, more where it grazes: 0.0008 facing
// the sun .. 0.0033 edge-on, by the vertex's normal (exact on flat faces; on round ones the
// bias is a rule of thumb either way).
void shadowCoordinates(vec3 world, float ndl) {
    vec3 c = (uLightViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    vLight = vec3(c.xy, c.z - (0.0033 - 0.0025 * clamp(ndl, 0.0, 1.0)));
}
)GLSL";

const char* const ShadowMap::kSurfaceFragment = R"GLSL(
in vec3 vLight;
uniform sampler2DShadow uShadowMap;

// A software rasteriser runs every branch on every pixel, so nothing here returns early: outside
// the map (and past its far end) the fade is 0, which gives the same 1 as leaving it would.
float shadowAt() {
#if !SHADOWS
    return 1.0;
#else
    vec3 c = vLight;
    // One tap of the hardware's filtered comparison (four depth reads) softens the edge enough;
    // a second tap cost a software rasteriser a tenth of the whole frame for a barely softer edge.
    float s = texture(uShadowMap, c);
    // Fade out towards the edge of the shadowed region instead of ending in a hard border.
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = c.z < 1.0 ? smoothstep(0.0, 0.08, min(edge.x, edge.y)) : 0.0;
    return 1.0 - fade + fade * s;
#endif
}
)GLSL";

ShadowMap::ShadowMap(Settings settings) : settings_(settings) {
    settings_.size = std::clamp(settings_.size, 256, 4096);
    depth_ = GlProgram("shadow", kDepthVertex, kDepthFragment);
    for (int i = 0; i < 2; ++i) {
        unsigned& tex = i == 0 ? texture_ : keptTexture_;
        unsigned& fbo = i == 0 ? fbo_ : keptFbo_;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings_.size, settings_.size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, OffscreenTarget::boundFramebuffer());
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    glDeleteFramebuffers(1, &keptFbo_);
    glDeleteTextures(1, &keptTexture_);
}

bool ShadowMap::wanted(const ViewSetup& view) { return view.shadows && view.sunDirection.y < -0.02f; }

Vec3 ShadowMap::focusFor(const ViewSetup& view) const {
    Vec3 fwd = view.cameraRotation * Vec3::forward();
    Vec3 flat{fwd.x, 0, fwd.z};
    flat = flat.lengthSquared() > 1e-6f ? flat.normalized() : Vec3{};
    return view.cameraPosition + flat * (settings_.radius * kFocusAhead);
}

bool ShadowMap::sortCasters(const DrawList& list, const Mat4& lightView, const Vec3& c, float radius, bool redraw) {
    ++frame_;
    bool stale = redraw;
    still_.clear();
    moving_.clear();
    seen_.clear();
    for (const DrawItem& d : list.items()) {
        if (!d.castShadows) continue;
        Vec3 l = lightView.transformPoint(d.centre);
        if (std::fabs(l.x - c.x) > radius + d.radius || std::fabs(l.y - c.y) > radius + d.radius) continue;
        if (std::fabs(l.z - c.z) > kDepthRange + d.radius) continue;
        Caster& k = casters_[d.source];
        if (std::memcmp(k.model.m, d.model.m, sizeof k.model.m) == 0 && k.seen + 1 == frame_) ++k.stillFrames;
        else k.stillFrames = 0;
        k.model = d.model;
        k.seen = frame_;
        // A caster of the kept map that moves must leave it. One that settles waits for the
        // next redraw, drawn with the moving ones until then: the kept map is a whole pass over
        // its casters, and shapes settle and start off all the time (a bus at a stop).
        if (k.kept && k.stillFrames < kStillFrames) stale = true;
        seen_.push_back({&d, &k, l.x - c.x + radius, l.y - c.y + radius});
    }
    // A kept caster that left (hidden, destroyed, out of the region) must leave the kept map.
    for (auto it = casters_.begin(); it != casters_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.kept) stale = true;
        it = casters_.erase(it);
    }
    movingTexels_ = TexelRect{};
    const float perMetre = float(settings_.size) / (2 * radius);
    for (const Seen& e : seen_) {
        if (stale) e.caster->kept = e.caster->stillFrames >= kStillFrames;
        (e.caster->kept ? still_ : moving_).push_back(e.item);
        if (!e.caster->kept) {
            // The texels it may cover: its bounding circle across the sun, a texel more for
            // the rounding and the depth offset.
            float x = e.x * perMetre, y = e.y * perMetre, r = e.item->radius * perMetre + 2;
            movingTexels_.add(int(std::floor(x - r)), int(std::floor(y - r)), int(std::ceil(x + r)), int(std::ceil(y + r)));
        }
    }
    movingTexels_.clampTo(settings_.size);
    casterCount_ = int(still_.size() + moving_.size());
    return stale;
}

void ShadowMap::render(const DrawList& list, const DrawCasters& drawCasters) {
    const ViewSetup& view = list.view();
    Region region = regionOf(view.sunDirection, focusFor(view), settings_);
    bool regionMoved = std::memcmp(region.viewProj.m, lightViewProj_.m, sizeof lightViewProj_.m) != 0;
    lightViewProj_ = region.viewProj;
    bool keptStale = sortCasters(list, region.lightView, region.centre, region.halfSize, regionMoved || !keptValid_);

    glViewport(0, 0, settings_.size, settings_.size);
    glDepthMask(GL_TRUE);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    keptRedrawn_ = false;
    if (keptStale || !keptValid_) {
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(still_);
        keptValid_ = true;
        keptRedrawn_ = true;
    }
    // This frame's map: the kept one, then what moves. Outside the texels last frame's moving
    // casters covered, the map still holds the kept one, so only those are copied again
    // (the whole map when the kept one changed): a full copy is a pass over every texel.
    TexelRect restore = keptRedrawn_ || !mapValid_ ? TexelRect{0, 0, settings_.size, settings_.size} : lastMovingTexels_;
    copiedShare_ = restore.empty() ? 0.0f
                                   : float(restore.x1 - restore.x0) * float(restore.y1 - restore.y0) /
                                         (float(settings_.size) * float(settings_.size));
    if (!restore.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        DriverScope driver;
        glBlitFramebuffer(restore.x0, restore.y0, restore.x1, restore.y1, restore.x0, restore.y0, restore.x1, restore.y1,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    mapValid_ = true;
    lastMovingTexels_ = movingTexels_;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    drawCasters(moving_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, OffscreenTarget::boundFramebuffer());
}

void ShadowMap::bindTexture() const {
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

void ShadowMap::setSurfaceUniforms(const GlProgram& p) const {
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
    glUniform1i(p.uniform("uShadowMap"), kTextureUnit);
}

} // namespace rt
