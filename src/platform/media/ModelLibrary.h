#pragma once
#include <memory>
#include <string>

#include "platform/media/ModelData.h"

namespace rt {

// The models of this process, read once each: every scene load and every renderer that names a
// file gets the same ModelData. A file that fails to read is not kept, so a fixed file reads on
// the next load.
class ModelLibrary {
public:
    // Throws ModelError naming `shownName`.
    static std::shared_ptr<const ModelData> get(const std::string& path, const std::string& shownName);
    // Models read so far (for tests and the bench).
    static size_t size();
};

} // namespace rt
