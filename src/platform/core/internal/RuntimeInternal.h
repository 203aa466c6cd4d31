#pragma once
// Internal to the core module: only platform/core/*.cpp (and core's own tests) include this.
// The calls through which scene objects, components and waits tell the runtime about their
// lifecycle, and the runtime whose frame is running (a wait made inside a sequence needs the
// clock of that runtime).
#include "platform/core/Runtime.h"

namespace rt {

class RuntimeInternal {
public:
    // The runtime whose frame runs, else the most recently made live one; FatalError if none.
    static Runtime& current() { return Runtime::get(); }
    static Runtime* currentOrNull() { return Runtime::current_; }

    static void objectActivated(Runtime& rt, SceneObject& o) { rt.objectActivated(o); }
    static void objectDeactivated(Runtime& rt, SceneObject& o) { rt.objectDeactivated(o); }
    static void componentAttached(Runtime& rt, Component& c) { rt.componentAttached(c); }
    static void componentEnabledChanged(Runtime& rt, Component& c) { rt.componentEnabledChanged(c); }
    static void startSequence(Runtime& rt, Component& owner, Sequence s) { rt.startSequence(owner, std::move(s)); }
    static void stopSequences(Runtime& rt, Component& owner) { rt.stopSequences(owner); }
    static void traceActivation(Runtime& rt, SceneObject& o, bool on) { rt.traceActivation(o, on); }
};

} // namespace rt
