// The Low drawing's light map (what it holds and when it is baked is in BakedLight.h).
//
//   sort     still and moving shapes, and which tiles wait
//   the map  the still world's extent, heights and ground; the map's textures
//   bake     a tile: the sun's depth round it, its top surfaces seen from above
#include "platform/render/gl/BakedLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/LowShaders.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/ShadowMap.h"

namespace rt {

namespace {

// The world box of a shape: unit shapes fill [-0.5, 0.5] on their axes; a model's primitive is
// taken by its bounding sphere.
void boxOf(const DrawItem& d, Vec3& lo, Vec3& hi) {
    // The sphere's box may be larger than the primitive, but it holds it at any rotation.
    if (d.primitive) {
        Vec3 r{d.radius, d.radius, d.radius};
        lo = d.centre - r;
        hi = d.centre + r;
        return;
    }
    const Mat4& m = d.model;
    // Each half extent sums the absolute entries of one matrix row, which bounds the rotated
    // shape. A box of 4 by 1 by 2 turned 45 degrees about y gets 0.5 * (2.83 + 1.41) = 2.12 on x
    // and z, and 0.5 on y.
    Vec3 half{0.5f * (std::fabs(m.at(0, 0)) + std::fabs(m.at(0, 1)) + std::fabs(m.at(0, 2))),
              0.5f * (std::fabs(m.at(1, 0)) + std::fabs(m.at(1, 1)) + std::fabs(m.at(1, 2))),
              0.5f * (std::fabs(m.at(2, 0)) + std::fabs(m.at(2, 1)) + std::fabs(m.at(2, 2)))};
    Vec3 c = m.translation();
    lo = c - half;
    hi = c + half;
}

// What the map holds the look of: the opaque lit surfaces of the ground itself (grass, roads,
// pavements, markings). Whatever stands higher (a house, a shelter, a canopy) is left out, so
// the ground under and round it keeps its own light, in that thing's shadow.
bool receives(const DrawItem& d, float ground) {
    // These are left out whatever their height; only the last test depends on the ground, so a
    // huge ground value switches that test off (makeMap does this).
    if (d.transparent() || d.emissive || d.pattern == Pattern::Sky || d.pattern == Pattern::Leaves) return false;
    Vec3 lo, hi;
    boxOf(d, lo, hi);
    return hi.y < ground + BakedLight::kGroundLayer;
}

} // namespace

BakedLight::BakedLight(Settings settings) : settings_(settings) {
    // Caps the map's side at no less than one tile and no more than 4096 texels.
    settings_.maxSize = std::clamp(settings_.maxSize, kTile, 4096);
    depthProgram_ = GlProgram("bake depth", shaders::kBakeDepthVertex, shaders::kBakeDepthFragment);
}

BakedLight::~BakedLight() { release(); }

// Frees the GL objects and zeroes their names, so a second call deletes nothing. What is known of
// each shape in entries_ stays, since makeMap calls this in the middle of its work.
void BakedLight::release() {
    for (unsigned* fbo : {&mapFbo_, &tileFbo_, &shadowFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (unsigned* tex : {&texture_, &tileTexture_, &shadowTexture_})
        if (*tex) glDeleteTextures(1, tex);
    if (tileDepth_) glDeleteRenderbuffers(1, &tileDepth_);
    mapFbo_ = tileFbo_ = shadowFbo_ = texture_ = tileTexture_ = shadowTexture_ = tileDepth_ = 0;
    width_ = height_ = tilesX_ = tilesY_ = 0;
    waiting_.clear();
}

int BakedLight::waitingTiles() const { return int(std::count(waiting_.begin(), waiting_.end(), 1)); }

// ---- sort ---------------------------------------------------------------------------------------

bool BakedLight::sort(const DrawList& list) {
    // Brings the entries up to date with the list, drops those no longer listed, remakes the map
    // if needed, and only then sorts the shapes, because the sorting needs the map's ground
    // height. True means tiles wait for bake.
    ++frame_;
    const auto& items = list.items();
    size_t bakedBefore = 0, gone = 0;
    for (auto& [source, e] : entries_)
        if (e.baked) ++bakedBefore;
    for (const DrawItem& d : items) {
        Entry& e = entries_[d.source];
        // An entry not seen before has no earlier matrix to compare. The comparison is by bytes,
        // so the smallest change counts as a move.
        if (e.seen != 0 && std::memcmp(e.model.m, d.model.m, sizeof e.model.m) != 0) {
            // Nothing here clears this again: a shape that moved once stays out of the map until
            // it leaves the list and its entry is erased.
            e.moves = true;
            // The old box is used, as that is where the map still shows the shape and its shadow.
            if (e.baked) dirty(e.lo, e.hi);
            e.baked = false;
        }
        // Counts the sorts in a row that listed the shape. One first listed in frame 10 has 0
        // there, 1 in frame 11 and 2 in frame 12.
        e.stillFrames = e.seen + 1 == frame_ ? e.stillFrames + 1 : 0;
        e.model = d.model;
        e.seen = frame_;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.baked) {
            ++gone;
            dirty(it->second.lo, it->second.hi);
        }
        it = entries_.erase(it);
    }
    // A new scene (most of what the map held has gone), or a new sun.
    const ViewSetup& view = list.view();
    bool sunMoved = -view.sunDirection != toSun_ || ShadowMap::wanted(view) != shadows_;
    // More than half must have gone: of 10 baked shapes, losing 6 remakes the map, while losing 5
    // only bakes their tiles again.
    if (!valid() || sunMoved || (bakedBefore > 0 && gone * 2 > bakedBefore)) makeMap(list);

    // Runs parallel to the list: 0 is moving or not settled, 1 is still and may only cast, 2 is
    // still and also drawn into the map. bakeTile reads it by index, so bake must get the same
    // list that was sorted last.
    still_.assign(items.size(), 0);
    groundBoxes_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        Entry& e = entries_[items[i].source];
        // Shapes present when the map was made count at once; later ones must first stay for
        // kStillFrames.
        if (e.moves || !(e.first || e.stillFrames >= kStillFrames)) continue;
        if (!e.baked) {
            // Settled since the map was made: its tiles take it in.
            boxOf(items[i], e.lo, e.hi);
            e.baked = true;
            dirty(e.lo, e.hi);
        }
        still_[i] = receives(items[i], ground_) ? 2 : 1;
        if (still_[i] == 2) groundBoxes_.push_back({e.lo, e.hi});
    }
    return valid() && waitingTiles() > 0;
}

// Finds the highest ground box over or under this x and z whose top is not above the point. With
// the ground at 0 and a pavement top at 0.15, a point at height 1 gets 0.15 and one at 0.1 gets 0.
float BakedLight::groundUnder(const Vec3& p) const {
    float top = ground_;
    for (const auto& [lo, hi] : groundBoxes_)
        if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z && hi.y > top && hi.y <= p.y) top = hi.y;
    return top;
}

void BakedLight::dirty(const Vec3& lo, const Vec3& hi) {
    // Without a map there are no tile flags to write to.
    if (!valid()) return;
    // The box, and its shadow along the ground away from the sun.
    float reach = std::min(std::max(hi.y - ground_, 0.0f) / std::max(toSun_.y, 0.05f), kShadowReach);
    float sx = -toSun_.x * reach, sz = -toSun_.z * reach;
    float x0 = std::min(lo.x, lo.x + sx), x1 = std::max(hi.x, hi.x + sx);
    float z0 = std::min(lo.z, lo.z + sz), z1 = std::max(hi.z, hi.z + sz);
    float tile = texel_ * float(kTile);
    // With tiles of 16 metres and the map starting at -40, a span from -10 to 10 covers tiles 1 to
    // 3. A box wholly outside the map ends up with first above last, and the loops do nothing.
    int ax = std::max(0, int(std::floor((x0 - lo_.x) / tile))), bx = std::min(tilesX_ - 1, int(std::floor((x1 - lo_.x) / tile)));
    int az = std::max(0, int(std::floor((z0 - lo_.z) / tile))), bz = std::min(tilesY_ - 1, int(std::floor((z1 - lo_.z) / tile)));
    for (int y = az; y <= bz; ++y)
        for (int x = ax; x <= bx; ++x) waiting_[size_t(y) * size_t(tilesX_) + size_t(x)] = 1;
}

// ---- the map ------------------------------------------------------------------------------------

void BakedLight::makeMap(const DrawList& list) {
    const auto& items = list.items();
    ++mapsMade_;
    toSun_ = -list.view().sunDirection;
    shadows_ = ShadowMap::wanted(list.view());
    // What the scene shows now is its still world until it moves.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float groundRadius = -1;
    ground_ = 0;
    for (const DrawItem& d : items) {
        Entry& e = entries_[d.source];
        // Whatever is not known to move is taken as still at once, so a new scene is baked without
        // waiting. If it moves later, sort has its tiles baked again.
        e.first = !e.moves;
        e.baked = false;
        // The ground height is not known yet, so the huge value lets surfaces of any height
        // through.
        if (e.moves || !receives(d, 1e30f)) continue;
        Vec3 a, b;
        boxOf(d, a, b);
        // Very wide shapes do not stretch the map, which would make its texels coarse, but they
        // can still set the ground height below. If only such shapes exist, no map is made.
        if (d.radius < kGroundRadius) {
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
        }
        // The ground: the widest flat shape.
        if (!d.primitive && d.pattern != Pattern::Water && d.radius > groundRadius &&
            (d.shape == Renderer::Shape::Box || d.shape == Renderer::Shape::Plane)) {
            groundRadius = d.radius;
            ground_ = b.y;
        }
    }
    // Must come before the new textures are made, or the old ones would leak. It also leaves no
    // map behind when the next line returns.
    release();
    if (lo.x > hi.x) return; // nothing still to bake
    // Keeps at least one metre below and above the ground, so a flat world still has some height
    // to map to depth.
    lo = {lo.x - kMargin, std::min(lo.y, ground_) - 1, lo.z - kMargin};
    hi = {hi.x + kMargin, std::max(hi.y, ground_ + 1), hi.z + kMargin};
    // The wanted texel size, or a coarser one where the world would not fit: 600 metres within
    // 4096 texels need about 0.146 metres each.
    texel_ = std::max({settings_.texelMetres, (hi.x - lo.x) / float(settings_.maxSize), (hi.z - lo.z) / float(settings_.maxSize)});
    width_ = std::clamp(int(std::ceil((hi.x - lo.x) / texel_)), 1, settings_.maxSize);
    height_ = std::clamp(int(std::ceil((hi.z - lo.z) / texel_)), 1, settings_.maxSize);
    // Rounded up, so the last column and row may reach past the map; bakeTile cuts them off when
    // it copies.
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    waiting_.assign(size_t(tilesX_) * size_t(tilesY_), 1);
    lo_ = lo;
    hi_ = hi;
    range_ = std::max(hi.y - lo.y, 1.0f);

    auto texture = [](unsigned& tex, GLenum internal, GLenum format, GLenum type, int w, int h, GLenum filter) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, format, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    // The map, cleared to "no surface" until its tiles are baked.
    texture(texture_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width_, height_, GL_LINEAR);
    glGenFramebuffers(1, &mapFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, mapFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A tile's frame, and its shadow map.
    texture(tileTexture_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kTile, kTile, GL_NEAREST);
    glGenRenderbuffers(1, &tileDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, tileDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTile, kTile);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &tileFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, tileFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tileTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tileDepth_);
    texture(shadowTexture_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, kTileShadow, kTileShadow, GL_LINEAR);
    // Makes lookups return the result of a depth comparison instead of the depth. Relies on the
    // helper above leaving the shadow texture bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // This framebuffer has depth only, so drawing to and reading from colour are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, OffscreenTarget::boundFramebuffer());
}

// ---- bake ---------------------------------------------------------------------------------------

int BakedLight::bake(const DrawList& list, const DrawPlain& plain, const DrawSurfaces& surfaces, int maxTiles, bool everywhere) {
    if (!valid()) return 0;
    // The waiting tiles nearest the camera.
    const Vec3 eye = list.view().cameraPosition;
    const float tile = texel_ * float(kTile);
    int done = 0;
    // Takes the nearest waiting tile each round, at most maxTiles in a call; the rest keep their
    // flags for a later one.
    for (; done < maxTiles; ++done) {
        int best = -1;
        float bestDistance = 0;
        for (int i = 0; i < int(waiting_.size()); ++i) {
            if (!waiting_[size_t(i)]) continue;
            // Tiles are numbered row by row: with 3 columns, tile 7 is column 1, row 2. The half
            // moves to the tile's centre.
            float cx = lo_.x + (float(i % tilesX_) + 0.5f) * tile, cz = lo_.z + (float(i / tilesX_) + 0.5f) * tile;
            float dd = (cx - eye.x) * (cx - eye.x) + (cz - eye.z) * (cz - eye.z);
            // Far tiles stay waiting until the camera comes near, unless everything is asked for.
            // Both sides are squared to avoid the root.
            if (!everywhere && dd > kBakeRadius * kBakeRadius) continue;
            if (best < 0 || dd < bestDistance) {
                best = i;
                bestDistance = dd;
            }
        }
        if (best < 0) break;
        waiting_[size_t(best)] = 0;
        bakeTile(best % tilesX_, best / tilesX_, list, plain, surfaces);
        ++tilesBaked_;
    }
    // bakeTile and the callbacks change the framebuffer and program, so both are reset once after
    // the loop. Viewport, culling and blending are not restored here.
    glBindFramebuffer(GL_FRAMEBUFFER, OffscreenTarget::boundFramebuffer());
    glUseProgram(0);
    return done;
}

void BakedLight::bakeTile(int tx, int ty, const DrawList& list, const DrawPlain& plain, const DrawSurfaces& surfaces) {
    const auto& items = list.items();
    const ViewSetup& view = list.view();
    const float tile = texel_ * float(kTile);
    const float x0 = lo_.x + float(tx) * tile, z0 = lo_.z + float(ty) * tile, x1 = x0 + tile, z1 = z0 + tile;
    // Boxes that just touch the tile's edge count as overlapping.
    auto overlaps = [&](const Vec3& a, const Vec3& b) { return a.x <= x1 && b.x >= x0 && a.z <= z1 && b.z >= z0; };
    std::vector<const DrawItem*> casters, receivers;
    const float reachOf = 1.0f / std::max(toSun_.y, 0.05f);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!still_[i]) continue;
        const DrawItem& d = items[i];
        Vec3 a, b;
        boxOf(d, a, b);
        if (still_[i] == 2 && overlaps(a, b)) receivers.push_back(&d);
        // A shape can be both receiver and caster. With shadows off there are no casters, and the
        // depth map keeps its cleared far value.
        if (!d.castShadows || !shadows_) continue;
        // The same reach as in dirty. The two must agree, or a shape could shade a tile that is
        // not baked again when it moves.
        float reach = std::min(std::max(b.y - ground_, 0.0f) * reachOf, kShadowReach);
        // Stretches the box to cover the shape and its shadow, so something beside the tile is
        // drawn when its shadow falls in.
        Vec3 sa{std::min(a.x, a.x - toSun_.x * reach), a.y, std::min(a.z, a.z - toSun_.z * reach)};
        Vec3 sb{std::max(b.x, b.x - toSun_.x * reach), b.y, std::max(b.z, b.z - toSun_.z * reach)};
        if (overlaps(sa, sb)) casters.push_back(&d);
    }

    // 1 the depth from the sun of what may shade the tile: the light's view fitted round the
    // tile's box, reaching far towards the sun.
    Quat lightRot = Quat::lookRotation(view.sunDirection, std::fabs(view.sunDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // Only the direction matters here: the view sits at the origin, and the bounds below fit it to
    // the tile.
    Mat4 lightView = Mat4::view({}, lightRot);
    Vec3 llo{1e30f, 1e30f, 1e30f}, lhi{-1e30f, -1e30f, -1e30f};
    for (int c = 0; c < 8; ++c) {
        // The three bits of c pick a corner: 5 is x1, the lowest y and z1.
        Vec3 p{(c & 1) ? x1 : x0, (c & 2) ? hi_.y : lo_.y, (c & 4) ? z1 : z0};
        Vec3 l = lightView.transformPoint(p);
        llo = {std::min(llo.x, l.x), std::min(llo.y, l.y), std::min(llo.z, l.z)};
        lhi = {std::max(lhi.x, l.x), std::max(lhi.y, l.y), std::max(lhi.z, l.z)};
    }
    // The view looks down -z, so the nearest corner has the largest z and the signs flip. The near
    // side is drawn back by the shadow reach and the map's height, so casters between the sun and
    // the tile are not clipped.
    Mat4 lightViewProj = Mat4::orthographic(llo.x, lhi.x, llo.y, lhi.y, -lhi.z - kShadowReach - range_, -llo.z + 1) * lightView;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kTileShadow, kTileShadow);
    // A depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With culling off, flat planes cast a shadow whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on steep slopes, so a surface does not shade
    // itself in specks.
    glPolygonOffset(1.5f, 3.0f);
    depthProgram_.use();
    glUniformMatrix4fv(depthProgram_.uniform("uViewProj"), 1, GL_FALSE, lightViewProj.m);
    if (!casters.empty()) plain(casters);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Colour writes must be back on before the tile is cleared and drawn.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // 2 the top surfaces from straight above: clip x from world x, clip y from world z, depth
    // from the height (the highest nearest); alpha 1 where a surface is (the clear leaves 0).
    float hx = 0.5f * tile, hz = 0.5f * tile, hy = 0.5f * range_ + 1;
    float cx = 0.5f * (x0 + x1), cz = 0.5f * (z0 + z1), cy = lo_.y + 0.5f * range_;
    Mat4 top;
    // The tile's edges land on -1 and 1: for a tile from 0 to 16, x = 4 gives (4 - 8) / 8 = -0.5,
    // a quarter of the way across.
    top.at(0, 0) = 1 / hx;  top.at(0, 3) = -cx / hx;
    top.at(1, 1) = 0;       top.at(1, 2) = 1 / hz;  top.at(1, 3) = -cz / hz;
    // Height is negated so the highest surface wins the depth test. With heights from 0 to 8, hy
    // is 5 and cy is 4: the top gets -0.8 and the bottom 0.8.
    top.at(2, 1) = -1 / hy; top.at(2, 2) = 0;       top.at(2, 3) = cy / hy;
    glBindFramebuffer(GL_FRAMEBUFFER, tileFbo_);
    glViewport(0, 0, kTile, kTile);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!receivers.empty()) {
        // Of two surfaces at exactly the same height, the one drawn first stays.
        glDepthFunc(GL_LESS);
        glActiveTexture(GL_TEXTURE0 + ShadowMap::kTextureUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        surfaces(receivers, top, lightViewProj, Vec3{cx, hi_.y + 500, cz});
        // The unit is selected again because the callback may have changed it. Unbinding keeps the
        // shadow texture from being bound for reading while the next tile draws into it.
        glActiveTexture(GL_TEXTURE0 + ShadowMap::kTextureUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // 4 into its place in the map.
    int w = std::min(kTile, width_ - tx * kTile), h = std::min(kTile, height_ - ty * kTile);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, tileFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mapFbo_);
    {
        DriverScope driver;
        // Both rectangles have the same size, so texels are copied one to one.
        glBlitFramebuffer(0, 0, w, h, tx * kTile, ty * kTile, tx * kTile + w, ty * kTile + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, OffscreenTarget::boundFramebuffer());
}

// ---- lookup -------------------------------------------------------------------------------------

void BakedLight::use(const GlProgram& p, int unit) const {
    // The program must be in use already, since uniforms go to the current one.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(p.uniform("uLightMap"), unit);
    // Uses whole texels rather than the world's extent, because the width was rounded up. With the
    // map starting at -40 and 400 texels of 0.25 metres, sx is 0.01 and the offset 0.4, so x = 10
    // reads at 0.5, the middle.
    float sx = 1 / (texel_ * float(std::max(width_, 1))), sz = 1 / (texel_ * float(std::max(height_, 1)));
    glUniform4f(p.uniform("uMapFromWorld"), sx, -lo_.x * sx, sz, -lo_.z * sz);
}

} // namespace rt
