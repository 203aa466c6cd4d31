#include "platform/media/ModelLibrary.h"

#include <map>
#include <mutex>

namespace rt {

namespace {
std::map<std::string, std::shared_ptr<const ModelData>>& models() {
    static std::map<std::string, std::shared_ptr<const ModelData>> m;
    return m;
}
std::mutex& modelsLock() {
    static std::mutex lock;
    return lock;
}
} // namespace

std::shared_ptr<const ModelData> ModelLibrary::get(const std::string& path, const std::string& shownName) {
    // The scene loader reads a large scene's models ahead on its parse's thread. The lock guards
    // the table only, not the read: a thread that finds a model missing reads it itself rather
    // than wait behind the other's reads (two threads reading one file at once both get its
    // data; the first to finish keeps its copy in the table, and both return that one).
    {
        std::lock_guard<std::mutex> lock(modelsLock());
        auto it = models().find(path);
        if (it != models().end()) return it->second;
    }
    std::shared_ptr<const ModelData> data = ModelData::read(path, shownName);
    std::lock_guard<std::mutex> lock(modelsLock());
    return models().emplace(path, std::move(data)).first->second;
}

size_t ModelLibrary::size() {
    std::lock_guard<std::mutex> lock(modelsLock());
    return models().size();
}

} // namespace rt
