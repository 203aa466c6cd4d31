#!/usr/bin/env bash
# The browser build end to end: the libraries (tools/install-web-deps.sh, once), the web preset
# (the page and the node programs), its unit tests under node, then the page tests in headless
# Debian chromium driven by playwright-core (tests/web, pinned in its package-lock.json), the site
# served by nginx as it is hosted (tools/serve-web.sh).
#
#   tools/test-web.sh                 everything
#   BUSGAME_NATIVE=PATH tools/...     the native busgame the screenshot is compared with (default
#                                     build/debug's; built from the release preset when missing)
#   BUSGAME_WEB_JOBS=N                build jobs (default 3)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$(cd "$here/.." && pwd)"
jobs="${BUSGAME_WEB_JOBS:-3}"
cd "$src"

BUSGAME_WEB_JOBS="$jobs" tools/install-web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"

# The native picture the page's is compared with.
native="${BUSGAME_NATIVE:-}"
if [ -z "$native" ]; then
  for b in build/debug build/release; do
    [ -x "$src/$b/src/app/window/busgame" ] && { native="$src/$b/src/app/window/busgame"; break; }
  done
fi
if [ -z "$native" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target busgame -j "$jobs"
  native="$src/build/release/src/app/window/busgame"
fi

(cd tests/web && npm ci --no-audit --no-fund --silent)
BUSGAME_NATIVE="$native" node --test --test-concurrency=1 tests/web/tests/
