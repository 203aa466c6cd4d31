#pragma once
// The classes of the runtime's core that other headers name without needing their definitions.

namespace rt {

class Component;
class Input;
struct Liveness;
class Log;
class Runtime;
class Scene;
class SceneObject;
class Store;
class Trace;
class Transform;

} // namespace rt
