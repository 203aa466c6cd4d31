#!/usr/bin/env bash
# Serves the browser build's packaged page (build/web/src/app/window/site) as it would be hosted:
# Debian's nginx with the game's server block (tools/nginx/busgame-site.conf: hashed files cached
# for ever, the page revalidated, precompressed files sent with their encoding; see docs/web.md).
# The page tests start the same. Stop it with Ctrl-C.
#
#   tools/serve-web.sh [PORT]     then open http://127.0.0.1:PORT/?scene=GamePlay&level=0&bus=0
#   BUSGAME_WEB_DIR=DIR ...       another site folder
#   BUSGAME_WEB_ACCESS_LOG=FILE   a line per request: method, path, status, body bytes sent, encoding
#                                 (default none; the page tests count a visit's bytes with it)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# -s: a link stays a link, so that pointing it at another build deploys that one.
dir="$(realpath -ms "${BUSGAME_WEB_DIR:-$here/../build/web/src/app/window/site}")"
port="${1:-8080}"
if [ ! -f "$dir/index.html" ]; then
  echo "No page in $dir: build it first (cmake --preset web && cmake --build --preset web --target busgame_site)" >&2
  exit 2
fi
if [ ! -x /usr/sbin/nginx ] || [ ! -f /usr/lib/nginx/modules/ngx_http_brotli_static_module.so ]; then
  echo "nginx with its brotli module is missing: run tools/install-web-deps.sh" >&2
  exit 2
fi
nginx=""
run="$(mktemp -d)"
trap 'kill "$nginx" 2>/dev/null; wait "$nginx" 2>/dev/null; rm -rf "$run"' EXIT
trap 'exit 0' INT TERM
sed -e "s|@LISTEN@|127.0.0.1:$port|" -e "s|@ROOT@|$dir|" "$here/nginx/busgame-site.conf" >"$run/site.conf"
log="off"
[ -n "${BUSGAME_WEB_ACCESS_LOG:-}" ] && log="$(realpath -m "$BUSGAME_WEB_ACCESS_LOG") busgame"
user=""
[ "$(id -u)" -eq 0 ] && user="user root;" # workers may read any build folder
sed -e "s|@RUN@|$run|g" -e "s|@SITE@|$run/site.conf|" -e "s|@USER@|$user|" \
  -e "s|@ACCESS_LOG@|$log|" "$here/nginx/nginx.conf" >"$run/nginx.conf"
/usr/sbin/nginx -p "$run" -c "$run/nginx.conf" -g 'daemon off;' -e stderr &
nginx=$!
echo "Serving $dir on http://127.0.0.1:$port/"
wait "$nginx"
