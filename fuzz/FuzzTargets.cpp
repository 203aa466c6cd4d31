#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    // abort() rather than exit(): libFuzzer and the sanitizers report it as a crash with a stack.
    std::abort();
}

} // namespace fuzz
