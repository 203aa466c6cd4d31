#pragma once
#include <memory>
#include <string>

namespace rt {

// The shared liveness record of a scene object or component. Handles keep it alive after the
// object itself is gone, so they can tell that their target has died.
struct Liveness {
    bool alive = true;
    std::string description; // what a fatal error names, e.g. "object 'Bus1'"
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
    void describeAs(std::string d) { life_->description = std::move(d); }
    friend class SceneObject; // names its components after itself

private:
    std::shared_ptr<Liveness> life_;
};

} // namespace rt
