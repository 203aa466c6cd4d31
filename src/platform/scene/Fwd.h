#pragma once
// The classes of the scene files' module that other headers name without their definitions.

namespace rt {

class SceneFiles;
template <class T> class TypeBuilder;
class TypeRegistry;

} // namespace rt
