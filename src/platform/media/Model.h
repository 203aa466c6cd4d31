#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/media/ModelData.h"

namespace rt {

// A glTF model from assets/models, known by name. Every scene that names the same file shares
// one ModelData (see ModelLibrary).
class Model : public Asset {
public:
    static constexpr const char* kAssetKind = "model";
    Model(std::string name, std::shared_ptr<const ModelData> data) : Asset(std::move(name), kAssetKind), data_(std::move(data)) {}
    const ModelData& data() const { return *data_; }

private:
    std::shared_ptr<const ModelData> data_;
};

} // namespace rt
