#!/usr/bin/env bash
# Builds a configuration and runs its tests: by default the debug one (AddressSanitizer + UBSan)
# with every test. Other presets:
#   clang   the same tests built by clang 14 (adds the float-to-int overflow check)
#   tsan    ThreadSanitizer on the tests that use threads (main-thread queue, ad networks)
#
#   tools/test.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
./tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
