// The libFuzzer entry of one target: BUSGAME_FUZZ_TARGET names its function in FuzzTargets.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Outcome outcome = BUSGAME_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
    // -1 asks libFuzzer to keep an input that reaches an open finding out of the corpus, so that
    // the search does not grow around it: libFuzzer 15 and later do, clang 14's ignores it.
    return outcome == fuzz::Outcome::Known ? -1 : 0;
}
