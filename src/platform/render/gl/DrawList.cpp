#include "platform/render/gl/DrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/ParticleBurst.h"
#include "platform/media/WheelSet.h"
#include "platform/render/gl/ShapeMesh.h"

namespace rt {

namespace {

constexpr float kTwoPi = 2 * kPi;

// The wheels the renderer draws for a WheelSet without wheel renderers of its own.
constexpr float kBuiltInWheelWidth = 0.38f;
constexpr Color kTyreColor{0.11f, 0.11f, 0.12f, 1};
constexpr Color kHubColor{0.78f, 0.79f, 0.82f, 1};

// A walker bobs twice per stride and sways once.
constexpr float kStrideHz = 0.9f;
constexpr float kBobHeight = 0.06f;
constexpr float kSwayDegrees = 4;

struct NamedPattern {
    const char* name;
    Pattern pattern;
};
constexpr NamedPattern kPatterns[] = {
    {"", Pattern::Plain},         {"plain", Pattern::Plain},     {"road", Pattern::Road},
    {"grass", Pattern::Grass},    {"brick", Pattern::Brick},     {"glass", Pattern::Glass},
    {"stripes", Pattern::Stripes}, {"sky", Pattern::Sky},        {"checker", Pattern::Checker},
    {"wheel", Pattern::Wheel},    {"water", Pattern::Water},     {"windows", Pattern::Windows},
    {"sand", Pattern::Sand},      {"metal", Pattern::Metal},     {"tiles", Pattern::Tiles},
    {"leaves", Pattern::Leaves},
    // House fronts (FacadeShader): a brick terrace, plaster over shops, an office block.
    {"facade-brick", Pattern::FacadeBrick}, {"facade-shops", Pattern::FacadeShops},
    {"facade-office", Pattern::FacadeOffice},
};

Mat4 poseMatrix(const Vec3& p, const Quat& q, const Vec3& s) { return Mat4::trs(p, q, s); }

// Whole models repaint these materials of theirs with the renderer's first material (a car's
// paint, a person's shirt, a house's walls); a renderer of one node repaints by slot instead.
constexpr const char* kRepainted[] = {"Paint", "Shirt", "Wall"};

// The clips an animator's flags play on a model, first match first.
struct FlagClip {
    const char* flag;
    const char* clip;
};
constexpr FlagClip kFlagClips[] = {{"Walking", "Walk"}, {"Sitting", "Sit"}, {nullptr, "Idle"}};

// A channel's value at time t (within its keys; held at either end).
void sampleChannel(const ModelClip::Channel& c, float t, float* out) {
    size_t width = c.path == ModelClip::Channel::Path::Rotation ? 4 : 3;
    size_t n = c.times.size();
    size_t i = size_t(std::upper_bound(c.times.begin(), c.times.end(), t) - c.times.begin());
    if (i == 0 || i == n || c.step) {
        size_t k = i == 0 ? 0 : i - 1;
        std::copy(&c.values[k * width], &c.values[k * width] + width, out);
        return;
    }
    float t0 = c.times[i - 1], t1 = c.times[i];
    float f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
    const float *a = &c.values[(i - 1) * width], *b = &c.values[i * width];
    if (width == 3) {
        for (size_t k = 0; k < 3; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
        return;
    }
    Quat q = Quat::slerp({a[3], a[0], a[1], a[2]}, {b[3], b[0], b[1], b[2]}, f);
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
}

// Wheel renderers are matched to the WheelSet's wheel whose centre is nearest to where the
// wheel object sits in the set's object frame (a bus's origin may lie ahead of both axles).
int wheelIndex(const WheelSet& set, const Vec3& local) {
    int best = 0;
    for (size_t i = 1; i < set.wheels.size(); ++i)
        if ((set.wheels[i].centre - local).lengthSquared() < (set.wheels[size_t(best)].centre - local).lengthSquared())
            best = int(i);
    return best;
}

} // namespace

struct DrawList::WheelContext {
    const WheelSet* set = nullptr;
    Vec3 position; // of the object holding the WheelSet
    Quat rotation;
    // Inside one wheel renderer's subtree: the wheel object's centre and number.
    bool inWheel = false;
    Vec3 wheelCentre;
    int wheel = 0;

    // The turn of wheel `i` about its centre, in world space: its steering, then the roll about
    // the axle.
    Quat wheelTurn(int i) const {
        const WheelPose& w = set->wheels[size_t(i)];
        Quat local = Quat::axisAngle(Vec3::up(), w.steerDeg) * Quat::axisAngle(Vec3::right(), w.spinDeg);
        return rotation * local * rotation.inverse();
    }
};

Pattern DrawList::patternOf(const std::string& name, bool* known) {
    for (const NamedPattern& p : kPatterns)
        if (name == p.name) {
            if (known) *known = true;
            return p.pattern;
        }
    if (known) *known = false;
    return Pattern::Plain;
}

bool DrawList::isWheelName(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("wheel") != std::string::npos;
}

void DrawList::collect(Runtime& rt, double time, double dt) {
    items_.clear();
    view_ = ViewSetup{};
    time_ = time;
    dt_ = dt;

    if (Camera* cam = Camera::current(rt)) {
        view_.hasCamera = true;
        view_.cameraPosition = cam->transform().position();
        view_.cameraRotation = cam->transform().rotation();
        view_.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
        view_.nearPlane = std::max(cam->nearPlane, 0.01f);
        view_.farPlane = std::max(cam->farPlane, view_.nearPlane * 2);
    }
    if (Light* light = rt.findObjectOfType<Light>()) {
        Vec3 d = light->transform().forward();
        if (d.lengthSquared() > 1e-8f) view_.sunDirection = d.normalized();
        view_.sunColor = light->color;
        view_.sunIntensity = light->intensity;
        view_.ambient = light->ambient;
        view_.shadows = light->shadows;
    }
    if (auto* sky = dynamic_cast<const Material*>(rt.activeScene().skyMaterial())) {
        view_.skyZenith = sky->color;
        view_.skyHorizon = sky->secondColor;
    }

    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (size_t i = 0; i < s->rootCount(); ++i) visit(s->root(i), Pose{}, nullptr, rt);

    // Forget the doors of objects that are gone.
    for (auto it = doors_.begin(); it != doors_.end();)
        it = it->second.first.expired() || !it->second.first.lock()->alive ? doors_.erase(it) : std::next(it);
}

float DrawList::doorAmount(const SceneObject& o, bool open) {
    auto& entry = doors_[o.liveness().get()];
    if (entry.first.expired()) entry = {o.liveness(), open ? 1.0f : 0.0f}; // first sight: no swing
    float step = float(dt_) / kDoorSwingSeconds;
    entry.second = open ? std::min(1.0f, entry.second + step) : std::max(0.0f, entry.second - step);
    return entry.second;
}

void DrawList::visit(SceneObject& o, const Pose& parent, const WheelContext* wheels, Runtime& rt) {
    if (!o.activeInHierarchy()) return;
    const Transform& t = o.transform();
    Vec3 localPos = t.localPosition();
    Quat localRot = t.localRotation();

    // An animator with poses moves its model itself; one without gets the renderer's stock
    // door swing and walking sway for its flags.
    if (Animator* anim = o.getComponent<Animator>(); anim && anim->running() && anim->poses.empty()) {
        const auto& flags = anim->flags();
        if (auto it = flags.find("Open"); it != flags.end()) {
            float a = doorAmount(o, it->second);
            if (a > 0) localRot = localRot * Quat::axisAngle(Vec3::up(), kDoorOpenDegrees * a);
        }
        if (anim->getBool("Walking")) {
            // Each walker keeps its own phase, from its name, so a queue does not march in step.
            float phase = float(std::hash<std::string>{}(o.name()) % 1000) / 1000.0f;
            float s = std::sin(kTwoPi * (kStrideHz * float(time_) + phase));
            localPos += Vec3::up() * (kBobHeight * std::fabs(s));
            localRot = localRot * Quat::axisAngle(Vec3::forward(), kSwayDegrees * s);
        }
    }

    Pose pose;
    pose.position = parent.rotation * localPos.scaled(parent.scale) + parent.position;
    pose.rotation = parent.rotation * localRot;
    pose.scale = parent.scale.scaled(t.localScale());

    WheelContext own;
    const WheelContext* ctx = wheels;
    if (auto* set = o.getComponent<WheelSet>(); set && set->running() && set->shown) {
        own.set = set;
        own.position = pose.position;
        own.rotation = pose.rotation;
        ctx = &own;
        if (!set->ownRenderers) addBuiltInWheels(own);
    } else if (wheels && wheels->set->ownRenderers && !wheels->inWheel && isWheelName(o.name())) {
        int index = wheelIndex(*wheels->set, wheels->rotation.inverse() * (pose.position - wheels->position));
        if (!wheels->set->wheels.empty()) {
            own = *wheels;
            own.inWheel = true;
            own.wheelCentre = pose.position;
            own.wheel = index;
            ctx = &own;
        }
    }

    for (Renderer* r : o.getComponents<Renderer>())
        if (r->running()) addRenderer(*r, pose, ctx, rt);
    for (ParticleBurst* b : o.getComponents<ParticleBurst>())
        if (b->burning()) addParticles(*b);
    for (size_t i = 0; i < o.childCount(); ++i) visit(o.child(i), pose, ctx, rt);
}

void DrawList::warnUnknownPattern(Runtime& rt, const std::string& name) {
    if (std::find(warnedPatterns_.begin(), warnedPatterns_.end(), name) != warnedPatterns_.end()) return;
    warnedPatterns_.push_back(name);
    rt.log().warning("material pattern '" + name + "' is not one the renderer knows; drawn plain");
}

void DrawList::warnOnce(Runtime& rt, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    rt.log().warning(message);
}

void DrawList::addRenderer(const Renderer& r, const Pose& pose, const WheelContext* wheels, Runtime& rt) {
    if (r.model.alive()) {
        addModel(r, poseMatrix(pose.position, pose.rotation, pose.scale) * Mat4::translate(r.offset) *
                        Mat4::rotate(Quat::fromEuler(r.rotation)) * Mat4::scale(r.size),
                 wheels, rt);
        return;
    }
    DrawItem d;
    d.source = &r;
    d.shape = r.shape;
    d.castShadows = r.castShadows;
    Vec3 size = r.size;
    float heightRatio = 1;
    if (r.shape == Renderer::Shape::Capsule) {
        d.capsuleKey = ShapeMesh::capsuleKey(size);
        heightRatio = ShapeMesh::capsuleRatio(d.capsuleKey);
        size.y /= heightRatio;
    }
    d.model = poseMatrix(pose.position, pose.rotation, pose.scale) * Mat4::translate(r.offset) *
              Mat4::rotate(Quat::fromEuler(r.rotation)) * Mat4::scale(size);
    if (wheels && wheels->inWheel)
        d.model = Mat4::translate(wheels->wheelCentre) * Mat4::rotate(wheels->wheelTurn(wheels->wheel)) *
                  Mat4::translate(-wheels->wheelCentre) * d.model;

    if (const Material* m = r.drawn(0)) {
        d.color = m->color;
        d.secondColor = m->secondColor;
        d.emissive = m->emissive;
        bool known = true;
        d.pattern = patternOf(m->pattern, &known);
        if (!known) warnUnknownPattern(rt, m->pattern);
    } else {
        d.color = {0.75f, 0.75f, 0.75f, 1};
    }
    // Planes are grounds, roads and markings: what they would throw is covered by themselves,
    // and a ground filling the shadow map costs as much as everything else together.
    if (d.pattern == Pattern::Sky || d.emissive || d.shape == Renderer::Shape::Plane) d.castShadows = false;

    Vec3 c0 = d.model.column(0), c1 = d.model.column(1) * heightRatio, c2 = d.model.column(2);
    d.centre = d.model.translation();
    d.radius = 0.5f * std::sqrt(c0.lengthSquared() + c1.lengthSquared() + c2.lengthSquared());
    items_.push_back(d);
}

const ModelClip* DrawList::clipFor(const Renderer& r, const ModelDrawing& drawing) const {
    if (drawing.clips.empty()) return nullptr;
    const Animator* anim = nullptr;
    for (const SceneObject* o = &r.object(); o && !anim; o = o->parent()) anim = o->getComponent<Animator>();
    for (const FlagClip& fc : kFlagClips)
        if (!fc.flag || (anim && anim->getBool(fc.flag)))
            if (const ModelClip* c = drawing.clip(fc.clip)) return c;
    return nullptr;
}

void DrawList::addModel(const Renderer& r, const Mat4& base, const WheelContext* wheels, Runtime& rt) {
    const ModelData& data = r.model->data();
    const ModelDrawing* drawing = nullptr;
    try {
        drawing = &data.drawing();
    } catch (const ModelError& e) {
        warnOnce(rt, e.what());
        return;
    }
    const std::vector<ModelNode>& nodes = data.nodes();
    int top = -1;
    if (!r.node.empty() && (top = data.node(r.node)) < 0) {
        warnOnce(rt, "the Renderer of '" + r.object().path() + "': model '" + r.model->name() + "' has no node '" + r.node +
                         "'; nothing drawn");
        return;
    }

    // Each node's own transform, posed by the clip playing; each model keeps its own phase, from
    // its object's name, so a crowd does not move in step.
    std::vector<Pose>& locals = nodePoses_;
    locals.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) locals[i] = {nodes[i].translation, nodes[i].rotation, nodes[i].scale};
    if (const ModelClip* clip = clipFor(r, *drawing); clip && clip->length > 0) {
        float phase = float(std::hash<std::string>{}(r.object().name()) % 1000) / 1000.0f;
        float t = float(std::fmod(time_ + double(phase * clip->length), double(clip->length)));
        for (const ModelClip::Channel& c : clip->channels) {
            if (size_t(c.node) >= locals.size()) continue;
            float v[4];
            sampleChannel(c, t, v);
            Pose& l = locals[size_t(c.node)];
            if (c.path == ModelClip::Channel::Path::Translation) l.position = {v[0], v[1], v[2]};
            else if (c.path == ModelClip::Channel::Path::Rotation) l.rotation = Quat(v[3], v[0], v[1], v[2]).normalized();
            else l.scale = {v[0], v[1], v[2]};
        }
    }

    // Depth first from the roots (or the one node, standing at the object).
    nodeMatrices_.resize(nodes.size());
    std::vector<int>& stack = nodeStack_;
    stack.clear();
    if (top >= 0) {
        nodeMatrices_[size_t(top)] = base * Mat4::trs({}, locals[size_t(top)].rotation, locals[size_t(top)].scale);
        stack.push_back(top);
    } else {
        for (auto it = data.roots().rbegin(); it != data.roots().rend(); ++it) {
            const Pose& l = locals[size_t(*it)];
            nodeMatrices_[size_t(*it)] = base * Mat4::trs(l.position, l.rotation, l.scale);
            stack.push_back(*it);
        }
    }
    // Popped in the file's order: each node before its children, children first to last.
    int count = 0;
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        const ModelNode& node = nodes[size_t(n)];
        const Mat4& m = nodeMatrices_[size_t(n)];
        if (node.mesh >= 0 && size_t(node.mesh) < drawing->meshes.size()) {
            const ModelMesh& mesh = drawing->meshes[size_t(node.mesh)];
            for (size_t k = 0; k < mesh.primitives.size(); ++k)
                addPrimitive(r, *drawing, mesh.primitives[k], top >= 0 ? int(k) : -1, m, wheels, count);
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            const Pose& l = locals[size_t(*it)];
            nodeMatrices_[size_t(*it)] = m * Mat4::trs(l.position, l.rotation, l.scale);
            stack.push_back(*it);
        }
    }
}

void DrawList::addPrimitive(const Renderer& r, const ModelDrawing& drawing, const ModelPrimitive& p, int slot,
                            const Mat4& model, const WheelContext* wheels, int& count) {
    if (p.indices.empty()) return;
    DrawItem d;
    d.source = reinterpret_cast<const char*>(&r) + count++; // one per primitive of this renderer
    d.primitive = &p;
    d.castShadows = r.castShadows;
    d.model = model;
    if (wheels && wheels->inWheel)
        d.model = Mat4::translate(wheels->wheelCentre) * Mat4::rotate(wheels->wheelTurn(wheels->wheel)) *
                  Mat4::translate(-wheels->wheelCentre) * d.model;

    const ModelMaterial* own = p.material >= 0 && size_t(p.material) < drawing.materials.size()
                                   ? &drawing.materials[size_t(p.material)]
                                   : nullptr;
    // The renderer's material where it repaints this primitive: by slot for one node, by the
    // model material's name for a whole model.
    const Material* repaint = nullptr;
    if (slot >= 0) repaint = r.drawn(size_t(slot));
    else if (own)
        for (const char* name : kRepainted)
            if (own->name == name) repaint = r.drawn(0);
    if (repaint) {
        d.color = repaint->color;
        d.secondColor = repaint->secondColor;
        d.emissive = repaint->emissive;
        d.pattern = patternOf(repaint->pattern);
    } else if (own) {
        d.emissive = own->emits();
        d.color = d.emissive ? own->emissive : own->baseColor;
        d.color.a = own->baseColor.a;
    } else {
        d.color = {0.75f, 0.75f, 0.75f, 1};
    }
    if (d.pattern == Pattern::Sky || d.emissive) d.castShadows = false;

    d.centre = d.model.transformPoint(p.centre);
    Vec3 c0 = d.model.column(0), c1 = d.model.column(1), c2 = d.model.column(2);
    d.radius = p.radius * std::sqrt(std::max({c0.lengthSquared(), c1.lengthSquared(), c2.lengthSquared()}));
    items_.push_back(d);
}

// Sparks glow and fade: emissive, their alpha the particle's, and they throw no shadow.
void DrawList::addParticles(const ParticleBurst& burst) {
    std::vector<ParticleBurst::Particle> sparks = burst.particles();
    for (size_t i = 0; i < sparks.size(); ++i) {
        const ParticleBurst::Particle& p = sparks[i];
        DrawItem d;
        d.source = reinterpret_cast<const char*>(&burst) + i; // one per particle of this burst
        d.shape = Renderer::Shape::Box;
        d.model = Mat4::trs(p.position, Quat{}, {p.size, p.size, p.size});
        d.color = burst.color;
        d.color.a = std::clamp(p.alpha, 0.0f, 1.0f) * burst.color.a;
        d.emissive = true;
        d.castShadows = false;
        d.centre = p.position;
        d.radius = p.size;
        items_.push_back(d);
    }
}

void DrawList::addBuiltInWheels(const WheelContext& w) {
    for (size_t i = 0; i < w.set->wheels.size(); ++i) {
        const WheelPose& wheel = w.set->wheels[i];
        float r = wheel.radius;
        DrawItem d;
        d.source = reinterpret_cast<const char*>(w.set) + i; // one per wheel of this set
        d.shape = Renderer::Shape::Cylinder;
        Quat turn = w.wheelTurn(int(i));
        // The cylinder's axis (local Y) along the axle.
        Quat axle = Quat::axisAngle(Vec3::forward(), 90);
        d.model = Mat4::trs(w.position + w.rotation * wheel.centre, turn * w.rotation * axle, {2 * r, kBuiltInWheelWidth, 2 * r});
        d.color = kTyreColor;
        d.secondColor = kHubColor;
        d.pattern = Pattern::Wheel;
        d.centre = d.model.translation();
        d.radius = r * 1.05f;
        items_.push_back(d);
    }
}

} // namespace rt
