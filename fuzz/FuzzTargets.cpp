#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace fuzz {

const rt::TypeRegistry& gameTypes() {
    static const rt::TypeRegistry registry = [] {
        rt::TypeRegistry r;
        registerAllTypes(r);
        return r;
    }();
    return registry;
}

void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    // abort() rather than exit(): libFuzzer and the sanitizers report it as a crash with a stack.
    std::abort();
}

} // namespace fuzz
