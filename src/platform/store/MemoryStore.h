#pragma once
#include <string>
#include <unordered_map>

#include "platform/core/Store.h"

namespace rt {

// A store that lives only as long as the object: for tests and for runs that must not touch the
// player's saved progress. It keeps pending and committed writes apart like the file store does,
// so a test can drop the pending ones and see what a crash at that moment would have kept.
class MemoryStore final : public Store {
public:
    bool exists(const std::string& key) const override;
    int32_t read(const std::string& key) const override;
    void write(const std::string& key, int32_t value) override;
    void commit() override;

    // Forgets every write since the last commit, as a crash of the game would.
    void discardPending() { pending_.clear(); }

private:
    std::unordered_map<std::string, int32_t> committed_;
    std::unordered_map<std::string, int32_t> pending_;
};

} // namespace rt
