#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/media/Material.h"
#include "platform/media/Model.h"
#include "platform/scene/Fwd.h"

namespace rt {

// Draws a simple shape at its object: box, cylinder (axis along local Y), sphere, plane
// (in local XZ), capsule. `size` is the full extent along each local axis.
//
// Or, when `model` is set, a model: the whole of it with its origin at the object, or with
// `node` the subtree of that node, the node standing at the object (its own place in the model
// left out, its turn and scale kept), so one model dresses several objects that move apart (a
// bus's body, its wheels, its door). `size` then scales the model. The model's own materials
// colour it, but one named "Paint" takes this renderer's first material and one named "Trim"
// its second, so a repaint during play shows on a model as on a shape.
class Renderer : public Component {
public:
    enum class Shape { Box, Cylinder, Sphere, Plane, Capsule };

    Shape shape = Shape::Box;
    Vec3 size = Vec3::one();
    Vec3 offset;                    // local offset of the shape's centre
    Vec3 rotation;                  // local Euler angles of the shape (degrees)
    bool castShadows = true;
    Ref<Model> model;
    std::string node;

    // The shared materials of the scene, in slot order. Set during play, the first slot is
    // traced ("material").
    const std::vector<Ref<Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<Ref<Material>> m);
    // The first slot's material, as this object's own copy: changing its colour changes only
    // this renderer. Made on first use.
    Material& material();
    // Sets the colour of this object's copy of the first slot's material (material().color);
    // during play it is traced ("color").
    void setColor(Color c);
    // What is drawn in slot i: this object's copy for slot 0 if one was made.
    const Material* drawn(size_t slot = 0) const;

    static void describe(TypeBuilder<Renderer>& t);

private:
    std::vector<Ref<Material>> materials_;
    std::unique_ptr<Material> instance_;
};

} // namespace rt
