#!/usr/bin/env bash
# Builds the release configuration and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/src/app/window/busgame ]; then
  exec build/release/src/app/window/busgame "$@"
fi
exec build/release/src/app/sim/busgame-sim "$@"
