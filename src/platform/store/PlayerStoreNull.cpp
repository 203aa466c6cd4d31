// Saved progress that lasts as long as its store: nothing is kept.
#include "platform/store/PlayerStore.h"

#include "platform/store/MemoryStore.h"

namespace rt {

namespace {

class Forgetful final : public PlayerStore {
public:
    std::unique_ptr<Store> open(const std::string&, std::string* notice) override {
        if (notice) notice->clear();
        return std::make_unique<MemoryStore>();
    }
    std::string fileNamedBy(const std::string&, const std::string&) const override { return ""; }
};

} // namespace

std::unique_ptr<PlayerStore> PlayerStore::none() { return std::make_unique<Forgetful>(); }

} // namespace rt
