#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// The saved progress: a persistent store of signed 32-bit integers under string keys.
// Reads see writes at once; writes are pending until commit(), which makes all of them durable
// in one step (the runtime commits at the end of every frame; flush() commits at once).
class Store {
public:
    virtual ~Store() = default;

    virtual bool exists(const std::string& key) const = 0;
    // 0 for a key that was never written.
    virtual int32_t read(const std::string& key) const = 0;
    virtual void write(const std::string& key, int32_t value) = 0;
    // Commits every pending write in one transaction.
    virtual void commit() = 0;
    void flush() { commit(); }

    // Called after each write, for the trace.
    void setWriteObserver(std::function<void(const std::string&, int32_t)> f) { observer_ = std::move(f); }

protected:
    void notifyWrite(const std::string& key, int32_t value) {
        if (observer_) observer_(key, value);
    }

private:
    std::function<void(const std::string&, int32_t)> observer_;
};

} // namespace rt
