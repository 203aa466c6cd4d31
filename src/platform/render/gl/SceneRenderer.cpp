// The scene renderer (the order of a frame is in SceneRenderer.h).
//
//   helpers                 mesh keys, coarse meshes, view culling, uniform setters
//   set-up                  the sky program, the instance buffer, the noise texture, the plain
//                           surface programs; the shadow map is a member of its own
//   meshes and instances    unit meshes uploaded once per shape and detail; one instance of
//                           24 floats per shape, in the layout SceneShaders.h gives
//   surface programs        one per pattern, lit or emissive, flat or round mesh and shadow
//                           setting, built on first use, brought up to the frame's uniforms
//                           when first used in it
//   batches                 instanced draws of runs of one mesh and program; the shadow map's
//                           casters by mesh
//   the frame               render scale, culling and sorting, opaque shapes, sky, transparent
//                           shapes
//   the Low frame           the light map baked when the still world changes, shapes by
//                           still or moving and mesh, sky, transparent shapes, the moving
//                           shapes' shadows; the light map's colour pass
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/gl/BakedLight.h"
#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/FacadeShader.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/LowShaders.h"
#include "platform/render/gl/NoiseTexture.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/SceneShaders.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/render/gl/ShapeMesh.h"

namespace rt {

// ---- helpers ------------------------------------------------------------------------------------

namespace {

constexpr int kFloatsPerInstance = 24; // 3 model rows, colour, second colour, params
constexpr GLsizei kInstanceStride = kFloatsPerInstance * sizeof(float);
constexpr float kHugeRadius = 60;        // metres: a shape this big is ground, drawn last
constexpr float kFogMaxDistance = 550;   // the fog is nearly opaque here or at 90% of far
constexpr int kNoiseTextureUnit = 1;     // the shadow map has ShadowMap::kTextureUnit
constexpr int kLightMapUnit = 2;         // the Low drawing's light map
// Low: shapes wider than this (grounds, long roads) have their fog worked out per pixel: between
// vertices this far apart it would not bend as it should.
constexpr float kFogPerPixelAbove = 24;
// Low: moving shapes nearer than this get a shadow (a flat one on the ground).
constexpr float kMoverShadowReach = 90;

// Shapes first, then the primitives of models by the order they were read in.
int64_t meshKey(const DrawItem& d) {
    if (d.primitive) return (int64_t(1) << 32) + d.primitive->id;
    return int(d.shape) * 1000 + (d.shape == Renderer::Shape::Capsule ? d.capsuleKey : 0);
}

// Round shapes this small on screen (bounding radius over distance), and every shape in the
// shadow map, are drawn with the coarse meshes: the vertex work of a software rasteriser is
// done on one thread before any pixel is filled.
constexpr float kCoarseBelow = 0.04f;

bool isFacade(Pattern p) { return p == Pattern::FacadeBrick || p == Pattern::FacadeShops || p == Pattern::FacadeOffice; }

bool isRound(const DrawItem& d) { return d.shape != Renderer::Shape::Box && d.shape != Renderer::Shape::Plane; }

// Whether the flat-faced programs draw it: boxes, planes and faceted models.
bool isFlat(const DrawItem& d) { return d.primitive ? d.primitive->flat : !isRound(d); }

// Models have one mesh each: only the round shapes have coarse ones.
bool coarseAt(const DrawItem& d, const Vec3& eye) {
    return !d.primitive && isRound(d) && d.radius < kCoarseBelow * (d.centre - eye).length();
}

struct Plane {
    float a, b, c, d;
};

// The six planes of a world -> clip matrix, normalised, pointing inwards.
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Plane{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane p, Plane q, float s) { return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d}; };
    out[0] = add(r3, r0, 1);
    out[1] = add(r3, r0, -1);
    out[2] = add(r3, r1, 1);
    out[3] = add(r3, r1, -1);
    out[4] = add(r3, r2, 1);
    out[5] = add(r3, r2, -1);
    for (int i = 0; i < 6; ++i) {
        float l = std::sqrt(out[i].a * out[i].a + out[i].b * out[i].b + out[i].c * out[i].c);
        if (l > 0) out[i] = {out[i].a / l, out[i].b / l, out[i].c / l, out[i].d / l};
    }
}

bool sphereVisible(const Plane planes[6], const Vec3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r) return false;
    return true;
}

void setVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor(GLint loc, const Color& c, float scale = 1) { glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }

} // namespace

// ---- set-up -------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(Settings settings) : settings_(settings), shadowMap_(settings.shadow) {
    sky_ = GlProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    noiseTexture_ = NoiseTexture::upload();
    // The plain surface now, so a driver that refuses the shaders says so at start-up; the
    // other patterns are built when first drawn.
    for (bool shadows : {false, true}) {
        frame_.shadows = shadows;
        surfaceFor(Pattern::Plain, false, true);
    }
    glUseProgram(0);
}

SceneRenderer::~SceneRenderer() {
    for (auto* meshes : {&meshes_, &modelMeshes_})
        for (auto& [key, m] : *meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &noiseTexture_);
}

// ---- meshes and instances -----------------------------------------------------------------------

SceneRenderer::Mesh SceneRenderer::upload(const void* vertices, size_t vertexCount, size_t stride,
                                          const std::vector<uint16_t>& indices) {
    // Every vertex layout starts with the position and the normal (MeshVertex, ModelVertex).
    Mesh m;
    m.indexCount = int(indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * stride), vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint loc = 2; loc <= 7; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(size_t(loc - 2) * 16));
    }
    glBindVertexArray(0);
    return m;
}

const SceneRenderer::Mesh& SceneRenderer::meshFor(const DrawItem& d, bool coarse) {
    if (const ModelPrimitive* p = d.primitive) {
        // Uploaded on first sight and kept: models live as long as the process.
        auto it = modelMeshes_.find(p->id);
        if (it != modelMeshes_.end()) return it->second;
        return modelMeshes_.emplace(p->id, upload(p->vertices.data(), p->vertices.size(), sizeof(ModelVertex), p->indices))
            .first->second;
    }
    coarse = coarse && isRound(d);
    int key = int(meshKey(d)) * 2 + (coarse ? 1 : 0);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    int seg = coarse ? ShapeMesh::kCoarseSegments : ShapeMesh::kSegments;
    int rings = coarse ? ShapeMesh::kCoarseRings : ShapeMesh::kRings;
    MeshData data;
    switch (d.shape) {
    case Renderer::Shape::Box: data = ShapeMesh::box(); break;
    case Renderer::Shape::Cylinder: data = ShapeMesh::cylinder(seg); break;
    case Renderer::Shape::Sphere: data = ShapeMesh::sphere(seg, rings); break;
    case Renderer::Shape::Plane: data = ShapeMesh::plane(); break;
    case Renderer::Shape::Capsule: data = ShapeMesh::capsule(ShapeMesh::capsuleRatio(d.capsuleKey), seg, rings); break;
    }
    return meshes_.emplace(key, upload(data.vertices.data(), data.vertices.size(), sizeof(MeshVertex), data.indices))
        .first->second;
}

void SceneRenderer::appendInstance(const DrawItem& d, float extra) {
    const Mat4& m = d.model;
    float v[kFloatsPerInstance] = {
        m.at(0, 0), m.at(0, 1), m.at(0, 2), m.at(0, 3),
        m.at(1, 0), m.at(1, 1), m.at(1, 2), m.at(1, 3),
        m.at(2, 0), m.at(2, 1), m.at(2, 2), m.at(2, 3),
        d.color.r, d.color.g, d.color.b, d.color.a,
        d.secondColor.r, d.secondColor.g, d.secondColor.b, d.secondColor.a,
        float(int(d.pattern)), d.emissive ? 1.0f : 0.0f, extra, 0,
    };
    instanceData_.insert(instanceData_.end(), v, v + kFloatsPerInstance);
}

void SceneRenderer::bindInstances(const Mesh& mesh, size_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint loc = 2; loc <= 7; ++loc)
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(first * kInstanceStride + size_t(loc - 2) * 16));
}

// ---- surface programs ---------------------------------------------------------------------------

GlProgram& SceneRenderer::surfaceFor(Pattern pattern, bool emissive, bool flat) {
    int key = int(pattern) * 8 + (emissive ? 4 : 0) + (flat ? 2 : 0) + (frame_.shadows ? 1 : 0);
    auto it = surfaces_.find(key);
    if (it == surfaces_.end()) {
        bool reflects = pattern == Pattern::Glass || pattern == Pattern::Water || pattern == Pattern::Windows ||
                        pattern == Pattern::Metal || isFacade(pattern);
        std::string defines = "#define PATTERN " + std::to_string(int(pattern)) + "\n#define SHADOWS " +
                              (frame_.shadows ? "1" : "0") + "\n#define REFLECTS " + (reflects ? "1" : "0") +
                              "\n#define EMISSIVE " + (emissive ? "1" : "0") + "\n#define FLAT " + (flat ? "1" : "0") + "\n";
        DriverScope driver;
        std::string vertex = std::string(ShadowMap::kSurfaceVertex) + shaders::kSurfaceVertex;
        std::string fragment = std::string(ShadowMap::kSurfaceFragment) + shaders::kFacadeFragment + shaders::kSurfaceFragment;
        std::string name =
            "surface pattern " + std::to_string(int(pattern)) + (emissive ? " emissive" : "") + (flat ? " flat" : " round");
        it = surfaces_.emplace(key, Surface{GlProgram(name, vertex, fragment, defines), 0}).first;
    }
    Surface& surface = it->second;
    surface.program.use();
    if (surface.frame != frameNumber_) {
        // Uniforms belong to each program: bring this one up to this frame.
        surface.frame = frameNumber_;
        const GlProgram& p = surface.program;
        glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
        if (bakeLight_) {
            glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, bakeLight_->m);
            glUniform1i(p.uniform("uShadowMap"), ShadowMap::kTextureUnit);
        } else {
            shadowMap_.setSurfaceUniforms(p);
        }
        setVec3(p.uniform("uCameraPos"), frame_.cameraPosition);
        setVec3(p.uniform("uToSun"), frame_.toSun);
        setColor(p.uniform("uSunColor"), frame_.sun);
        setColor(p.uniform("uSkyZenith"), frame_.zenith);
        setColor(p.uniform("uSkyHorizon"), frame_.horizon);
        setColor(p.uniform("uAmbientBase"), frame_.ambientBase);
        setColor(p.uniform("uAmbientUp"), frame_.ambientUp);
        setColor(p.uniform("uSunDiffuse"), frame_.sunDiffuse);
        setColor(p.uniform("uSunWrap"), frame_.sunWrap);
        setColor(p.uniform("uFogGlow"), frame_.fogGlow);
        glUniform1f(p.uniform("uFogDensity2"), frame_.fogDensity2);
        glUniform1f(p.uniform("uTime"), frame_.time);
        glUniform1i(p.uniform("uNoise"), kNoiseTextureUnit);
    }
    return surface.program;
}

// ---- batches ------------------------------------------------------------------------------------

void SceneRenderer::drawBatches(size_t begin, size_t end, bool surfaces) {
    int current = -1;
    for (size_t i = begin; i < end; ++i) {
        const Batch& b = batches_[i];
        int program = int(b.pattern) * 4 + (b.emissive ? 2 : 0) + (b.flat ? 1 : 0);
        if (surfaces && program != current) {
            surfaceFor(b.pattern, b.emissive, b.flat);
            current = program;
        }
        bindInstances(*b.mesh, b.first);
        DriverScope driver;
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(b.count));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawCasters(std::vector<const DrawItem*>& casters, bool coarse) { drawInstanced(casters, coarse, nullptr); }

void SceneRenderer::drawInstanced(std::vector<const DrawItem*>& casters, bool coarse, const std::function<float(const DrawItem&)>& extra) {
    // By mesh, so that each mesh is one instanced draw.
    std::stable_sort(casters.begin(), casters.end(), [](const DrawItem* a, const DrawItem* b) { return meshKey(*a) < meshKey(*b); });
    instanceData_.clear();
    batches_.clear();
    for (size_t i = 0; i < casters.size(); ++i) {
        const Mesh& mesh = meshFor(*casters[i], coarse);
        if (batches_.empty() || batches_.back().mesh != &mesh) batches_.push_back({&mesh, Pattern::Plain, false, true, i, 0});
        ++batches_.back().count;
        appendInstance(*casters[i], extra ? extra(*casters[i]) : 0.0f);
    }
    if (casters.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
    drawBatches(0, batches_.size(), false);
}

// ---- the frame ----------------------------------------------------------------------------------

void SceneRenderer::draw(Runtime& rt, int width, int height, double time, double dt) {
    list_.collect(rt, time, dt);
    draw(list_, width, height, time);
}

void SceneRenderer::setRenderScale(float s) { renderScale_ = std::isfinite(s) ? std::clamp(s, kMinRenderScale, 1.0f) : 1.0f; }

void SceneRenderer::draw(const DrawList& list, int width, int height, double time) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int sw = std::max(1, int(std::lround(float(width) * renderScale_)));
    int sh = std::max(1, int(std::lround(float(height) * renderScale_)));
    if (sw >= width && sh >= height) {
        scaled_.reset();
        drawScene(list, width, height, time);
        return;
    }
    if (!scaled_ || scaled_->width() != sw || scaled_->height() != sh) scaled_ = std::make_unique<OffscreenTarget>(sw, sh);
    // The caller's framebuffer, as kept track of (asking the driver would wait for it).
    unsigned target = OffscreenTarget::boundFramebuffer();
    scaled_->bind();
    drawScene(list, sw, sh, time);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    {
        DriverScope driver;
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    OffscreenTarget::bindFramebuffer(target);
    glViewport(0, 0, width, height);
}

void SceneRenderer::drawScene(const DrawList& list, int width, int height, double time) {
    stats_ = RenderStats{};
    const ViewSetup& view = list.view();
    width = std::max(width, 1);
    height = std::max(height, 1);

    if (!view.hasCamera) {
        // Nothing looks at the world (a menu scene): a calm backdrop in the sky's colours.
        glViewport(0, 0, width, height);
        glClearColor(view.skyHorizon.r * 0.35f, view.skyHorizon.g * 0.4f, view.skyHorizon.b * 0.5f, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (quality_ == RenderQuality::Low) {
        drawLow(list, width, height, time);
        return;
    }

    Mat4 proj = Mat4::perspective(view.fieldOfView, float(width) / float(height), view.nearPlane, view.farPlane);
    Mat4 viewM = Mat4::view(view.cameraPosition, view.cameraRotation);
    viewProj_ = proj * viewM;
    Vec3 toSun = -view.sunDirection;
    Color sun = {view.sunColor.r * view.sunIntensity, view.sunColor.g * view.sunIntensity, view.sunColor.b * view.sunIntensity, 1};

    bool shadows = ShadowMap::wanted(view);
    if (shadows) {
        shadowMap_.render(list, [this](std::vector<const DrawItem*>& casters) { drawCasters(casters); });
        stats_.shadowCasters = shadowMap_.casterCount();
        stats_.shadowRedraws = shadowMap_.keptRedrawn() ? 1 : 0;
        stats_.shadowCopied = shadowMap_.copiedShare();
    }

    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    skyInverse_ = viewProj_.inverse();

    // Visible shapes: opaque ones grouped by mesh, then transparent ones far to near.
    Vec3 eye = view.cameraPosition;
    const size_t opaqueCount = gatherVisible(list, eye);
    // Opaque shapes by pattern (one program each) and mesh, and near to far within those so the
    // depth test spares the shading of what lies behind; the ground after all of them.
    std::sort(sorted_.begin(), sorted_.begin() + std::ptrdiff_t(opaqueCount), [&](const DrawItem* a, const DrawItem* b) {
        // Grounds and long roads last: they lie behind nearly everything else.
        bool ha = a->radius > kHugeRadius, hb = b->radius > kHugeRadius;
        if (ha != hb) return hb;
        if (a->pattern != b->pattern) return a->pattern < b->pattern;
        if (a->emissive != b->emissive) return b->emissive;
        int64_t ka = meshKey(*a), kb = meshKey(*b);
        if (ka != kb) return ka < kb;
        bool ca = coarseAt(*a, eye), cb = coarseAt(*b, eye);
        if (ca != cb) return cb;
        return (a->centre - eye).lengthSquared() < (b->centre - eye).lengthSquared();
    });

    instanceData_.clear();
    batches_.clear();
    for (size_t i = 0; i < sorted_.size(); ++i) {
        const Mesh& mesh = meshFor(*sorted_[i], coarseAt(*sorted_[i], eye));
        // A new batch at each change of mesh, pattern or lighting (lit or emissive are programs
        // of their own), and where the transparent part begins.
        Pattern pattern = sorted_[i]->pattern;
        bool emissive = sorted_[i]->emissive;
        if (batches_.empty() || batches_.back().mesh != &mesh || batches_.back().pattern != pattern ||
            batches_.back().emissive != emissive || i == opaqueCount)
            batches_.push_back({&mesh, pattern, emissive, isFlat(*sorted_[i]), i, 0});
        ++batches_.back().count;
        appendInstance(*sorted_[i]);
    }
    if (sorted_.empty()) {
        drawSky(view, toSun, sun);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);

    ++frameNumber_;
    frame_.shadows = shadows;
    setFrameUniforms(view, toSun, sun, time);
    glActiveTexture(GL_TEXTURE0 + kNoiseTextureUnit);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);
    shadowMap_.bindTexture();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the view mirrors (see Mat4::view)

    const size_t firstTransparent = firstTransparentBatch(opaqueCount);
    drawBatches(0, firstTransparent, true);
    glDisable(GL_CULL_FACE);
    drawSky(view, toSun, sun);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    if (firstTransparent < batches_.size()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(firstTransparent, batches_.size(), true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0 + kNoiseTextureUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + ShadowMap::kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

size_t SceneRenderer::gatherVisible(const DrawList& list, const Vec3& eye) {
    Plane planes[6];
    frustumPlanes(viewProj_, planes);
    sorted_.clear();
    for (const DrawItem& d : list.items()) {
        if (!sphereVisible(planes, d.centre, d.radius)) {
            ++stats_.culled;
            continue;
        }
        sorted_.push_back(&d);
    }
    auto transparentBegin = std::stable_partition(sorted_.begin(), sorted_.end(), [](const DrawItem* d) { return !d->transparent(); });
    std::stable_sort(transparentBegin, sorted_.end(), [&](const DrawItem* a, const DrawItem* b) {
        return (a->centre - eye).lengthSquared() > (b->centre - eye).lengthSquared();
    });
    stats_.drawn = int(sorted_.size());
    return size_t(transparentBegin - sorted_.begin());
}

size_t SceneRenderer::firstTransparentBatch(size_t opaqueCount) const {
    for (size_t i = 0; i < batches_.size(); ++i)
        if (batches_[i].first >= opaqueCount) return i;
    return batches_.size();
}

void SceneRenderer::setFrameUniforms(const ViewSetup& view, const Vec3& toSun, const Color& sun, double time) {
    frame_.cameraPosition = view.cameraPosition;
    frame_.toSun = toSun;
    frame_.sun = sun;
    frame_.zenith = view.skyZenith;
    frame_.horizon = view.skyHorizon;
    // The sky's light: 1.3 ambient times a mix from the ground's bounce (a share of the horizon,
    // warmed) on a face down to the zenith on a face up, linear in the normal's y.
    auto sum = [](const Color& a, const Color& b, float sa, float sb) {
        return Color{a.r * sa + b.r * sb, a.g * sa + b.g * sb, a.b * sa + b.b * sb, 1};
    };
    Color bounce = sum(view.skyHorizon, Color{0.12f, 0.1f, 0.06f, 1}, 0.55f, 1);
    float sky = 1.3f * view.ambient * 0.5f;
    frame_.ambientBase = sum(view.skyZenith, bounce, sky, sky);
    frame_.ambientUp = sum(view.skyZenith, bounce, sky, -sky);
    // The sun: 0.95 of it on a lit face, and a wrap of 0.15 (ndl / 2 + 1 / 2) on every face.
    frame_.sunDiffuse = sum(sun, sun, 0.95f, 0);
    frame_.sunWrap = sum(sun, sun, 0.075f, 0);
    // The fog: up to a quarter of the way from the horizon's colour to the sun's towards it.
    frame_.fogGlow = sum(sun, view.skyHorizon, 0.25f, -0.25f);
    float fogDensity = std::sqrt(3.0f) / std::min(view.farPlane * 0.9f, kFogMaxDistance);
    frame_.fogDensity2 = fogDensity * fogDensity;
    frame_.time = float(std::fmod(time, 3600.0));
}

void SceneRenderer::drawSky(const ViewSetup& view, const Vec3& toSun, const Color& sun) {
    // Sky, where no shape is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uInvViewProj"), 1, GL_FALSE, skyInverse_.m);
    setColor(sky_.uniform("uSkyZenith"), view.skyZenith);
    setColor(sky_.uniform("uSkyHorizon"), view.skyHorizon);
    setVec3(sky_.uniform("uToSun"), toSun);
    setColor(sky_.uniform("uSunColor"), sun);
    glBindVertexArray(emptyVao_);
    {
        DriverScope driver;
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// ---- the Low frame ------------------------------------------------------------------------------

// The Low programs by front: 0 none, 1 windows, 2.. the house fronts.
static int lowFront(Pattern p) { return p == Pattern::Windows ? 1 : isFacade(p) ? 2 + int(p) - int(Pattern::FacadeBrick) : 0; }

GlProgram& SceneRenderer::lowProgram(bool baked, bool fogPerPixel, Pattern front) {
    bool windows = front == Pattern::Windows;
    int facade = isFacade(front) ? int(front) : 0;
    if (!lowBuilt_) {
        moverShadow_ = GlProgram("mover shadow", shaders::kMoverShadowVertex, shaders::kMoverShadowFragment);
        lowBuilt_ = true;
    }
    int key = lowFront(front) * 4 + (baked ? 2 : 0) + (fogPerPixel ? 1 : 0);
    if (low_[key].program.id() == 0) {
        DriverScope driver;
        std::string defines = std::string("#define BAKED ") + (baked ? "1" : "0") + "\n#define FOG_PIXEL " + (fogPerPixel ? "1" : "0") +
                              "\n#define WINDOWS " + (windows ? "1" : "0") + "\n#define PATTERN " + std::to_string(facade) + "\n";
        std::string name = std::string("low surface") + (baked ? " baked" : "") + (fogPerPixel ? " fog per pixel" : "") +
                           (windows ? " windows" : "") + (facade ? " front " + std::to_string(facade) : "");
        std::string fragment = std::string(shaders::kFacadeFragment) + shaders::kLowFragment;
        low_[key] = Surface{GlProgram(name, shaders::kLowVertex, fragment, defines), 0};
    }
    Surface& surface = low_[key];
    surface.program.use();
    if (surface.frame != frameNumber_) {
        surface.frame = frameNumber_;
        const GlProgram& p = surface.program;
        glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
        setVec3(p.uniform("uCameraPos"), frame_.cameraPosition);
        setVec3(p.uniform("uToSun"), frame_.toSun);
        setColor(p.uniform("uSkyZenith"), frame_.zenith);
        setColor(p.uniform("uSkyHorizon"), frame_.horizon);
        setColor(p.uniform("uAmbientBase"), frame_.ambientBase);
        setColor(p.uniform("uAmbientUp"), frame_.ambientUp);
        setColor(p.uniform("uSunDiffuse"), frame_.sunDiffuse);
        setColor(p.uniform("uSunWrap"), frame_.sunWrap);
        setColor(p.uniform("uFogGlow"), frame_.fogGlow);
        glUniform1f(p.uniform("uFogDensity2"), frame_.fogDensity2);
        if (fogPerPixel)
            glUniform4f(p.uniform("uPixelToRay"), pixelToRay_[0], pixelToRay_[1], pixelToRay_[2], pixelToRay_[3]);
        if (baked) baked_->use(p, kLightMapUnit);
    }
    return surface.program;
}

void SceneRenderer::drawLow(const DrawList& list, int width, int height, double time) {
    const ViewSetup& view = list.view();
    Mat4 proj = Mat4::perspective(view.fieldOfView, float(width) / float(height), view.nearPlane, view.farPlane);
    viewProj_ = proj * Mat4::view(view.cameraPosition, view.cameraRotation);
    skyInverse_ = viewProj_.inverse();
    // A pixel's ray over its depth: its place in the viewport to -1..1, over the projection's scale.
    pixelToRay_[0] = 2 / (float(width) * proj.at(0, 0));
    pixelToRay_[1] = 2 / (float(height) * proj.at(1, 1));
    pixelToRay_[2] = -1 / proj.at(0, 0);
    pixelToRay_[3] = -1 / proj.at(1, 1);
    Vec3 toSun = -view.sunDirection;
    Color sun = {view.sunColor.r * view.sunIntensity, view.sunColor.g * view.sunIntensity, view.sunColor.b * view.sunIntensity, 1};
    setFrameUniforms(view, toSun, sun, time);
    lowProgram(false, false, Pattern::Plain); // builds the first programs on the first Low frame

    // The still world's light, baked when it changed.
    if (!baked_) baked_ = std::make_unique<BakedLight>();
    if (baked_->sort(list)) {
        stats_.bakes = baked_->bake(
            list, [this](std::vector<const DrawItem*>& items) { drawCasters(items, false); },
            [this](std::vector<const DrawItem*>& items, const Mat4& vp, const Mat4& lightVp, const Vec3& eye) {
                bakeSurfaces(items, vp, lightVp, eye);
            },
            bakeAll_ ? baked_->waitingTiles() : BakedLight::kTilesPerFrame, bakeAll_);
    }
    bakeAll_ = false;
    ++frameNumber_;
    const bool haveMap = baked_->valid();

    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    // Visible shapes: opaque ones by whether they take the light map and mesh, near to far, the ground last;
    // then the transparent ones far to near.
    const DrawItem* first = list.items().empty() ? nullptr : &list.items()[0];
    // The shapes whose up faces take the light map; the other still ones are drawn as movers are.
    auto inMapAt = [&](const DrawItem* d) { return haveMap && baked_->inMap(size_t(d - first)); };
    Vec3 eye = view.cameraPosition;
    const size_t opaqueCount = gatherVisible(list, eye);
    auto fogPixelAt = [](const DrawItem* d) { return d->radius > kFogPerPixelAbove; };
    std::sort(sorted_.begin(), sorted_.begin() + std::ptrdiff_t(opaqueCount), [&](const DrawItem* a, const DrawItem* b) {
        bool ha = a->radius > kHugeRadius, hb = b->radius > kHugeRadius;
        if (ha != hb) return hb;
        bool sa = inMapAt(a), sb = inMapAt(b);
        if (sa != sb) return sb;
        int64_t ka = meshKey(*a), kb = meshKey(*b);
        if (ka != kb) return ka < kb;
        int wa = lowFront(a->pattern), wb = lowFront(b->pattern);
        if (wa != wb) return wa < wb;
        bool fa = fogPixelAt(a), fb = fogPixelAt(b);
        if (fa != fb) return fb;
        bool ca = coarseAt(*a, eye), cb = coarseAt(*b, eye);
        if (ca != cb) return cb;
        return (a->centre - eye).lengthSquared() < (b->centre - eye).lengthSquared();
    });

    instanceData_.clear();
    batches_.clear();
    for (size_t i = 0; i < sorted_.size(); ++i) {
        const DrawItem& d = *sorted_[i];
        const Mesh& mesh = meshFor(d, coarseAt(d, eye));
        bool inMap = inMapAt(&d), fogPixel = fogPixelAt(&d);
        Pattern pattern = lowFront(d.pattern) ? d.pattern : Pattern::Plain;
        if (batches_.empty() || batches_.back().mesh != &mesh || batches_.back().baked != inMap ||
            batches_.back().fogPixel != fogPixel || batches_.back().pattern != pattern || i == opaqueCount)
            batches_.push_back({&mesh, pattern, false, isFlat(d), i, 0, inMap, fogPixel});
        ++batches_.back().count;
        appendInstance(d, inMap ? 1.0f : 0.0f);
    }
    if (!sorted_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
    }
    auto drawLowBatches = [&](size_t begin, size_t end) {
        int current = -1;
        for (size_t i = begin; i < end; ++i) {
            const Batch& b = batches_[i];
            int program = lowFront(b.pattern) * 4 + (b.baked ? 2 : 0) + (b.fogPixel ? 1 : 0);
            if (program != current) {
                lowProgram(b.baked, b.fogPixel, b.pattern);
                current = program;
            }
            bindInstances(*b.mesh, b.first);
            DriverScope driver;
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(b.count));
            ++stats_.drawCalls;
        }
        glBindVertexArray(0);
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the view mirrors (see Mat4::view)
    const size_t firstTransparent = firstTransparentBatch(opaqueCount);
    drawLowBatches(0, firstTransparent);
    glDisable(GL_CULL_FACE);
    drawSky(view, toSun, sun);
    if (firstTransparent < batches_.size()) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawLowBatches(firstTransparent, batches_.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
    glFrontFace(GL_CCW);
    if (ShadowMap::wanted(view)) drawMoverShadows(list);
    glActiveTexture(GL_TEXTURE0 + kLightMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

void SceneRenderer::drawMoverShadows(const DrawList& list) {
    // The moving shapes near the camera (the still ones' shadows are in the light map).
    const DrawItem* first = list.items().empty() ? nullptr : &list.items()[0];
    const bool haveMap = baked_->valid();
    std::vector<const DrawItem*> movers;
    const Vec3 eye = list.view().cameraPosition;
    for (const DrawItem& d : list.items()) {
        if (!d.castShadows || d.transparent() || (haveMap && baked_->still(size_t(&d - first)))) continue;
        if ((d.centre - eye).lengthSquared() > kMoverShadowReach * kMoverShadowReach) continue;
        movers.push_back(&d);
    }
    stats_.moverShadows = int(movers.size());
    if (movers.empty()) return;
    // As dark as the High look's shadow on the ground: the sun's share of an up face's light.
    const FrameUniforms& f = frame_;
    float ndl = std::max(f.toSun.y, 0.0f);
    auto luminance = [](float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; };
    float skyLight = luminance(f.ambientBase.r + f.ambientUp.r + f.sunWrap.r * (ndl + 1), f.ambientBase.g + f.ambientUp.g + f.sunWrap.g * (ndl + 1),
                               f.ambientBase.b + f.ambientUp.b + f.sunWrap.b * (ndl + 1));
    float lit = skyLight + luminance(f.sunDiffuse.r, f.sunDiffuse.g, f.sunDiffuse.b) * ndl;
    float alpha = lit > 1e-4f ? std::clamp(1 - skyLight / lit, 0.0f, 0.9f) : 0.0f;

    moverShadow_.use();
    glUniformMatrix4fv(moverShadow_.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    setVec3(moverShadow_.uniform("uCameraPos"), f.cameraPosition);
    setVec3(moverShadow_.uniform("uToSun"), f.toSun);
    glUniform1f(moverShadow_.uniform("uAlpha"), alpha);
    glUniform1f(moverShadow_.uniform("uFogDensity2"), f.fogDensity2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each on the ground where the sun casts its centre (found from the ground under it, then
    // under where that puts the shadow: a bus in the air over a gap casts on the road beyond);
    // the shapes of one bus lie over the same ground.
    const Vec3 toSun = f.toSun;
    drawInstanced(movers, true, [&](const DrawItem& d) {
        if (!haveMap || toSun.y <= 0.02f) return 0.0f;
        float h = baked_->groundUnder(d.centre);
        Vec3 at = d.centre - toSun * ((d.centre.y - h) / toSun.y);
        at.y = d.centre.y;
        return baked_->groundUnder(at);
    });
    glDisable(GL_BLEND);
}

void SceneRenderer::bakeSurfaces(std::vector<const DrawItem*>& items, const Mat4& viewProj, const Mat4& lightViewProj, const Vec3& eye) {
    // The High programs, through the bake's view and shadow map, without fog.
    Mat4 keptViewProj = viewProj_;
    FrameUniforms keptFrame = frame_;
    viewProj_ = viewProj;
    frame_.shadows = true;
    frame_.cameraPosition = eye;
    frame_.fogDensity2 = 0;
    bakeLight_ = &lightViewProj;
    ++frameNumber_;
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->pattern != b->pattern) return a->pattern < b->pattern;
        if (a->emissive != b->emissive) return b->emissive;
        return meshKey(*a) < meshKey(*b);
    });
    instanceData_.clear();
    batches_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& d = *items[i];
        const Mesh& mesh = meshFor(d, false);
        if (batches_.empty() || batches_.back().mesh != &mesh || batches_.back().pattern != d.pattern || batches_.back().emissive != d.emissive)
            batches_.push_back({&mesh, d.pattern, d.emissive, isFlat(d), i, 0});
        ++batches_.back().count;
        appendInstance(d);
    }
    if (!items.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0 + kNoiseTextureUnit);
        glBindTexture(GL_TEXTURE_2D, noiseTexture_);
        drawBatches(0, batches_.size(), true);
        glActiveTexture(GL_TEXTURE0 + kNoiseTextureUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    bakeLight_ = nullptr;
    ++frameNumber_;
    viewProj_ = keptViewProj;
    frame_ = keptFrame;
}

} // namespace rt
