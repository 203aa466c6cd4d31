#!/usr/bin/env bash
# Builds the release configuration and starts the game; arguments go to the game (for example
# --level 3 --bus 2). Without a display it runs the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/src/app/window/busgame ]; then
  exec build/release/src/app/window/busgame "$@"
fi
echo "No display: running the headless demo (busgame-sim --scene Demo); see docs/sim.md." >&2
exec build/release/src/app/sim/busgame-sim --scene Demo --seconds 10 --trace - "$@"
