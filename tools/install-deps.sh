#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need (and clang 14 with its
# sanitizer and libFuzzer runtimes and llvm-symbolizer, for the clang and fuzz presets), and
# unpacks Bullet's Debian source (`apt-get source bullet`), which the build compiles with the game
# (cmake/Bullet.cmake), into BUSGAME_DEPS (default ~/.cache/busgame-deps).
# Quiet when everything is already there; uses sudo only when not root.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deps="${BUSGAME_DEPS:-$HOME/.cache/busgame-deps}"

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev xz-utils
  libsqlite3-dev nlohmann-json3-dev libtinygltf-dev
  libglfw3-dev libimgui-dev libstb-dev libopenal-dev libgl-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  xvfb xauth espeak-ng sox
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
have_bullet() { compgen -G "$deps/src/bullet-*/src/btBulletCollisionAll.cpp" >/dev/null; }
[ ${#missing[@]} -eq 0 ] && have_bullet && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Bullet's source comes from the same package sources as everything else (tools/deb-src.sh).
. "$here/deb-src.sh"
if ! have_bullet; then
  ensure_deb_src || { echo "install-deps: cannot fetch Bullet's source" >&2; exit 1; }
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ "$deb_src_updated" -eq 1 ] || $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! have_bullet; then
  echo "Unpacking Bullet's source into $deps/src"
  fetch_source "$deps/src" bullet 'bullet-*' >/dev/null
fi
