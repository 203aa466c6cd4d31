#pragma once
// The game's two additions to the vehicle kit's engine switch: the route level learns that the
// engine went off (the petrol pump waits for it), and the start prompt goes once the player has
// used the switch. Both reach the route singletons only while they are live, so in modes 2 and 3
// the kit's engine works on its own.
#include "platform/core/Fwd.h"

class EngineSwitchHooks {
public:
    // Registers both hooks on the runtime's engine hook points; once per runtime, when the
    // session that owns it starts.
    static void install(rt::Runtime& runtime);

    // After every engine stop, once the engine is marked as not running. Which bus stopped does
    // not matter: only the player bus has an engine switch.
    static void EngineStopped();
    // In the engine toggle, after an engine start has been requested.
    static void EngineStartRequested();
};
