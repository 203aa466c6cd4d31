#!/usr/bin/env bash
# Builds a configuration and runs its tests: by default the debug one (clang 14, AddressSanitizer
# and UBSan with the float-to-int overflow check) with every test. Other presets:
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
