#include "platform/media/Animator.h"

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

void Animator::setBool(const std::string& flag, bool value) {
    auto it = flags_.find(flag);
    if (it != flags_.end() && it->second == value) return;
    flags_[flag] = value;
    runtime().trace().event("animator", {{"object", object().path()}, {"flag", flag}, {"value", value}});
}

bool Animator::getBool(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
}

void Animator::describe(TypeBuilder<Animator>& t) {}

} // namespace rt
