#pragma once
#include <string>

namespace rt {

// The secondary network's report interfaces. The network keeps listeners weakly (it takes them
// as shared_ptr): a listener that is gone takes no report.

// How a shown placement ended.
enum class SecondaryCompletionState { Skipped = 0, Completed = 1, Error = 2 };

class SecondaryInitializationListener {
public:
    virtual ~SecondaryInitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(const std::string& message) = 0;
};

class SecondaryLoadListener {
public:
    virtual ~SecondaryLoadListener() = default;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, const std::string& message) = 0;
};

class SecondaryShowListener {
public:
    virtual ~SecondaryShowListener() = default;
    virtual void onShowFailure(const std::string& placement, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, SecondaryCompletionState state) = 0;
};

} // namespace rt
