#include "platform/media/ModelLibrary.h"

#include <map>

namespace rt {

namespace {
std::map<std::string, std::shared_ptr<const ModelData>>& models() {
    static std::map<std::string, std::shared_ptr<const ModelData>> m;
    return m;
}
} // namespace

std::shared_ptr<const ModelData> ModelLibrary::get(const std::string& path, const std::string& shownName) {
    auto& m = models();
    auto it = m.find(path);
    if (it != m.end()) return it->second;
    std::shared_ptr<const ModelData> data = ModelData::read(path, shownName);
    m.emplace(path, data);
    return data;
}

size_t ModelLibrary::size() { return models().size(); }

} // namespace rt
