#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Fwd.h"

namespace rt {

// An animation controller reduced to what the game drives: named bool flags ("Open",
// "Walking", ...) and the component's enabled switch. The animation itself is data: each pose
// names a flag and how the `model` object (a child that carries the look) moves while that
// flag is true: an offset, a turn, and a swing back and forth. Poses blend in and out over a
// fraction of a second of game time, so a door slides open and a walker sways as it goes.
class Animator : public Component {
public:
    struct Pose {
        std::string flag;
        Vec3 position;       // local offset of the model while the flag is true
        Vec3 rotation;       // extra local Euler angles (degrees)
        float swing = 0;     // degrees of rocking about the model's forward axis
        float rate = 1;      // swings per second
    };

    Ref<SceneObject> model;
    std::vector<Pose> poses;
    float blendTime = 0.35f; // seconds to move fully into or out of a pose

    void setBool(const std::string& flag, bool value);
    bool getBool(const std::string& flag) const;
    const std::map<std::string, bool>& flags() const { return flags_; }

    void wake() override;
    void update() override;
    static void describe(TypeBuilder<Animator>& t);

private:
    std::map<std::string, bool> flags_;
    std::vector<float> weights_; // per pose, 0..1
    Vec3 basePosition_;
    Quat baseRotation_;
    double phase_ = 0;
};

} // namespace rt
