#pragma once
#include <memory>
#include <string>

namespace rt {

// The shared liveness record of a scene object or component. Handles keep it alive after the
// object itself is gone, so they can tell that their target has died.
struct Liveness {
    bool alive = true;
    // What a fatal error names ("object 'Bus1'", "component Renderer on object 'Bus1'", "material
    // 'Red'"), put together only when a message asks for it from the words kept when the object
    // was described: a scene describes thousands of objects and almost never names one.
    const char* kind = nullptr;        // "object", an asset's kind; none: not described ("")
    const std::string* type = nullptr; // a component's type name (kept for the process's life)
    std::string name;                  // the object's name when it was described
    std::string description() const {
        if (type) return "component " + *type + " on object '" + name + "'";
        return kind ? std::string(kind) + " '" + name + "'" : std::string();
    }
};

// Base of everything a handle can point to.
class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return life_; }

    // Marks the object as gone for every handle, ahead of freeing it.
    void expire() { life_->alive = false; }

protected:
    // Named in messages as "<kind> '<name>'".
    void describeAs(const char* kind, std::string name) {
        life_->kind = kind;
        life_->name = std::move(name);
    }
    // As "component <type> on object '<objectName>'"; `type` must live as long as the process.
    void describeAsComponent(const std::string& type, std::string objectName) {
        life_->type = &type;
        life_->name = std::move(objectName);
    }
    friend class SceneObject; // names its components after itself

private:
    std::shared_ptr<Liveness> life_;
};

} // namespace rt
