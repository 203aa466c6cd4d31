#pragma once
// Marks calls into the display and GL drivers whose start-up and shader-variant allocations live
// to the end of the process (Mesa's llvmpipe compiles a variant at the first draw that needs it
// and never frees it). They are not ours to free, so in sanitizer builds the leak checker skips
// what is allocated on this thread inside the scope. Keep the scopes tight: our own
// allocations inside them go unchecked too.
// GCC says it builds with AddressSanitizer by a macro, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BUSGAME_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUSGAME_LEAK_CHECKED 1
#endif
#endif
#if defined(BUSGAME_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace rt {

class DriverScope {
public:
    // Not defaulted: without the leak checker the scope is empty, and a variable of a trivial
    // type would be reported as unused.
    DriverScope() {}
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;

private:
#if defined(BUSGAME_LEAK_CHECKED)
    __lsan::ScopedDisabler disabler_;
#endif
};

} // namespace rt
