#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need (and clang 14 with its
# sanitizer and libFuzzer runtimes and llvm-symbolizer, for the clang and fuzz presets).
# Quiet when everything is already there; uses sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libtinygltf-dev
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
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
