#pragma once
// The classes of the store module that other headers name without needing their definitions.

namespace rt {

class PlayerStore;
class StorageArea;

} // namespace rt
