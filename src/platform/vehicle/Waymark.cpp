#include "platform/vehicle/Waymark.h"

#include "platform/scene/TypeRegistry.h"

namespace rt {

bool Waymark::passed() const {
    // A mark of a level that is not running (its object hidden with the level) is not passed.
    if (passedWith.empty() || !object().activeInHierarchy()) return false;
    return !passedWith.alive() || !passedWith->activeInHierarchy();
}

void Waymark::describe(TypeBuilder<Waymark>& t) {
    t.field("label", &Waymark::label);
    t.field("passedWith", &Waymark::passedWith);
}

} // namespace rt
