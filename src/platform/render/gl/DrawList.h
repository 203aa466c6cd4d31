#pragma once
// What one frame draws, gathered from the running scene without touching OpenGL, so the rules
// (what is visible, where wheels turn, how animator flags pose objects) are testable headless:
//   collect()   walks the active scene and the scene that survives loads, depth-first, and
//               turns every running Renderer into a DrawItem with its world matrix; for each
//               shown WheelSet it adds built-in wheels, or turns the object's own wheel
//               renderers when it has them; it poses objects by their Animator flags; and
//               each burning ParticleBurst adds one small glowing cube per particle
//   models      a Renderer with a model adds one DrawItem per primitive of each node it
//               draws, posed by the clip its Animator's flags choose ("Walking" plays "Walk",
//               "Sitting" "Sit", otherwise "Idle", where the model has them)
//   view        the current camera, the sun and the sky
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Fwd.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/media/Fwd.h"
#include "platform/media/Renderer.h"
#include "platform/render/gl/Mat4.h"

namespace rt {

// The procedural patterns of the surface shader, by the name a Material gives.
enum class Pattern : int {
    Plain = 0, Road, Grass, Brick, Glass, Stripes, Sky, Checker, Wheel, Water, Windows, Sand, Metal, Tiles, Leaves,
    FacadeBrick, FacadeShops, FacadeOffice,
};

struct DrawItem {
    const void* source = nullptr; // what it is drawn for, the same from frame to frame
    Renderer::Shape shape = Renderer::Shape::Box;
    const ModelPrimitive* primitive = nullptr; // drawn instead of the shape when set
    int capsuleKey = 0; // ShapeMesh::capsuleKey for capsules
    Mat4 model;         // unit shape -> world
    Color color;
    Color secondColor{0.5f, 0.5f, 0.5f, 1};
    Pattern pattern = Pattern::Plain;
    bool emissive = false;
    bool castShadows = true;
    Vec3 centre;        // bounding sphere, for culling
    float radius = 0;

    bool transparent() const { return color.a < 0.99f; }
};

struct ViewSetup {
    bool hasCamera = false;
    Vec3 cameraPosition;
    Quat cameraRotation;
    float fieldOfView = 60, nearPlane = 0.3f, farPlane = 1000;
    Vec3 sunDirection = Vec3{-0.35f, -0.8f, 0.45f}.normalized(); // the way the light travels
    Color sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 1;
    float ambient = 0.35f;
    bool shadows = true;
    Color skyZenith{0.32f, 0.55f, 0.88f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
};

class DrawList {
public:
    // Seconds for a door to swing fully open or shut when its "Open" flag changes.
    static constexpr float kDoorSwingSeconds = 0.6f;
    static constexpr float kDoorOpenDegrees = 90;

    // `time` drives looping poses (walking); `dt` eases the doors. Both come from the runtime's
    // real time so a fixed-step run draws the same frame every time.
    void collect(Runtime& rt, double time, double dt);

    const std::vector<DrawItem>& items() const { return items_; }
    const ViewSetup& view() const { return view_; }

    static Pattern patternOf(const std::string& name, bool* known = nullptr);
    // "wheel" in any case anywhere in the name marks a wheel renderer of the WheelSet it sits
    // under.
    static bool isWheelName(const std::string& name);

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };
    struct WheelContext;

    void visit(SceneObject& o, const Pose& parent, const WheelContext* wheels, Runtime& rt);
    void addRenderer(const Renderer& r, const Pose& pose, const WheelContext* wheels, Runtime& rt);
    void addModel(const Renderer& r, const Mat4& base, const WheelContext* wheels, Runtime& rt);
    void addPrimitive(const Renderer& r, const ModelDrawing& drawing, const ModelPrimitive& p, int slot,
                      const Mat4& model, const WheelContext* wheels, int& count);
    // The clip a model's animator flags ask for, or null.
    const ModelClip* clipFor(const Renderer& r, const ModelDrawing& drawing) const;
    void addBuiltInWheels(const WheelContext& w);
    void addParticles(const ParticleBurst& burst);
    float doorAmount(const SceneObject& o, bool open);
    void warnUnknownPattern(Runtime& rt, const std::string& name);
    void warnOnce(Runtime& rt, const std::string& message);

    std::vector<DrawItem> items_;
    ViewSetup view_;
    double time_ = 0, dt_ = 0;
    // Door swing of each posed object, 0 shut .. 1 open, by the object's liveness record.
    std::map<const Liveness*, std::pair<std::weak_ptr<Liveness>, float>> doors_;
    std::vector<std::string> warnedPatterns_, warned_;
    // Scratch of addModel, per node of the model drawn: its own transform as posed, its world
    // matrix; and the nodes still to walk.
    std::vector<Pose> nodePoses_;
    std::vector<Mat4> nodeMatrices_;
    std::vector<int> nodeStack_;
};

} // namespace rt
