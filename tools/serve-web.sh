#!/usr/bin/env bash
# Serves the browser build's page on the loopback address for a quick try (wasm cannot load
# from file://). Only static files: any web server would do.
#
#   tools/serve-web.sh [PORT]     then open http://127.0.0.1:PORT/index.html?scene=GamePlay&level=0&bus=0
#   BUSGAME_WEB_DIR=DIR ...       another build folder (default build/web/src/app/window)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="${BUSGAME_WEB_DIR:-$here/../build/web/src/app/window}"
port="${1:-8080}"
if [ ! -f "$dir/busgame.wasm" ]; then
  echo "No page in $dir: build it first (cmake --preset web && cmake --build --preset web --target busgame)" >&2
  exit 2
fi
echo "Serving $dir on http://127.0.0.1:$port/index.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
