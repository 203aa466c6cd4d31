#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Runtime.h"
#include "platform/core/internal/RuntimeInternal.h"
#include "platform/core/SceneObject.h"

namespace rt {

Transform& Component::transform() const { return object_->transform(); }

// A component without an object, or whose scene has no runtime, falls back to the current runtime.
Runtime& Component::runtime() const {
    Scene* s = object_ ? object_->scene() : nullptr;
    return s && s->runtime() ? *s->runtime() : RuntimeInternal::current();
}

std::string Component::typeName() const { return typeNameKept(); }

const std::string& Component::typeNameKept() const {
    // Demangled once a type: a level scene attaches thousands of components, each described by it.
    // Kept by the address of the type's record (a type_index would hash its whole mangled name at
    // every look); a type with two records would only be demangled twice. Never freed, as the
    // descriptions of components point at these names until the process ends.
    static std::mutex mutex;
    static auto& names = *new std::unordered_map<const std::type_info*, std::string>();
    const std::type_info* type = &typeid(*this);
    std::lock_guard<std::mutex> lock(mutex);
    auto known = names.find(type);
    if (known != names.end()) return known->second;
    const char* mangled = type->name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : mangled;
    auto colon = n.rfind("::");
    return names.emplace(type, colon == std::string::npos ? n : n.substr(colon + 2)).first->second;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the scene is installed only the flag changes, with no trace and no notification.
    if (object_ && object_->scene() && object_->scene()->installed()) {
        Runtime& rt = *object_->scene()->runtime();
        // Told before the component reacts, so what its enabled() or disabled() traces follows.
        if (rt.trace().on())
            rt.trace().event(on ? "enable" : "disable", {{"object", object_->path()}, {"component", typeName()}});
        RuntimeInternal::componentEnabledChanged(rt, *this);
    }
}

void Component::startSequence(Sequence s) { RuntimeInternal::startSequence(runtime(), *this, std::move(s)); }

void Component::stopAllSequences() { RuntimeInternal::stopSequences(runtime(), *this); }

} // namespace rt
