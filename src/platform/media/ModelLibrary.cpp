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
    // The scene loader reads a large scene's models ahead on its parse's thread: the lock is held
    // through a read, so a model is read once, by whichever thread asks first.
    std::lock_guard<std::mutex> lock(modelsLock());
    auto& m = models();
    auto it = m.find(path);
    if (it != m.end()) return it->second;
    std::shared_ptr<const ModelData> data = ModelData::read(path, shownName);
    m.emplace(path, data);
    return data;
}

size_t ModelLibrary::size() {
    std::lock_guard<std::mutex> lock(modelsLock());
    return models().size();
}

} // namespace rt
