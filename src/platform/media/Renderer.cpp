/*
 * Keeps a renderer's shared material slots plus, on demand, one private copy that stands in for
 * slot 0. material() makes that copy from the first slot, setColor() writes into it, drawn()
 * prefers it, and setMaterials() discards it, so a colour set before new materials are assigned is
 * lost. Both setters add a trace event only while the component is running and the trace is on.
 */
#include "platform/media/Renderer.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

namespace {
// A colour channel as the trace shows it: to a thousandth, so 0.8f reads 0.8.
double traced(float channel) { return std::round(double(channel) * 1000) / 1000; }
} // namespace

void Renderer::setMaterials(std::vector<Ref<Material>> m) {
    materials_ = std::move(m);
    // Without this, drawn(0) would go on returning the copy of the old first slot. References
    // obtained from material() end here.
    instance_.reset();
    // A change during play (a repaint, a random floor) shows in the trace by its first slot.
    if (running() && runtime().trace().on())
        runtime().trace().event("material", {{"object", object().path()},
                                             {"material", materials_.empty() || !materials_[0].alive()
                                                              ? std::string()
                                                              : materials_[0]->name()}});
}

Material& Renderer::material() {
    if (!instance_) {
        const Material* base = materials_.empty() ? nullptr : materials_[0].get();
        instance_ = std::make_unique<Material>(base ? base->name() + " (instance)" : "default (instance)");
        if (base) {
            // Only these four fields are carried over, once: later edits to the shared material
            // don't reach the copy, and a new Material field has to be added here.
            instance_->color = base->color;
            instance_->pattern = base->pattern;
            instance_->secondColor = base->secondColor;
            instance_->emissive = base->emissive;
        }
    }
    return *instance_;
}

void Renderer::setColor(Color c) {
    // The first call creates the copy; the event below still names the shared material, without "
    // (instance)".
    material().color = c;
    if (running() && runtime().trace().on())
        runtime().trace().event("color", {{"object", object().path()},
                                          {"material", materials_.empty() || !materials_[0].alive()
                                                           ? std::string()
                                                           : materials_[0]->name()},
                                          {"color", std::vector<double>{traced(c.r), traced(c.g), traced(c.b), traced(c.a)}}});
}

const Material* Renderer::drawn(size_t slot) const {
    // The copy counts even when the list is empty. With two materials, drawn(2) gives null.
    if (slot == 0 && instance_) return instance_.get();
    return slot < materials_.size() ? materials_[slot].get() : nullptr;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.choice("shape", &Renderer::shape,
             {{"box", Shape::Box}, {"cylinder", Shape::Cylinder}, {"sphere", Shape::Sphere}, {"plane", Shape::Plane},
              {"capsule", Shape::Capsule}});
    t.field("size", &Renderer::size);
    t.field("offset", &Renderer::offset);
    t.field("rotation", &Renderer::rotation);
    t.field("castShadows", &Renderer::castShadows);
    t.field("model", &Renderer::model);
    t.field("node", &Renderer::node);
    // Bound to the member itself, not to setMaterials(), which also resets the copy and traces.
    t.field("materials", &Renderer::materials_);
}

} // namespace rt
