#!/usr/bin/env bash
# Installs what the browser build needs, from Debian's packages only: emscripten, and the sources of
# Bullet, Dear ImGui and SQLite (`apt-get source`), built once as static libraries with the
# emscripten toolchain into a folder outside the source tree. Reruns reuse that folder; the `web`
# CMake preset reads it from BUSGAME_WEB_DEPS (default ~/.cache/busgame-web).
#
#   tools/install-web-deps.sh            install what is missing, build what is not built yet
#   BUSGAME_WEB_DEPS=DIR tools/...       use another folder
#
# Emscripten's own "ports" download from the network at build time: none is used.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deps="${BUSGAME_WEB_DEPS:-$HOME/.cache/busgame-web}"
jobs="${BUSGAME_WEB_JOBS:-4}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# 1. The packages: the compiler, node (with acorn, which the linker's JS optimiser needs), the
#    tools `apt-get source` and SQLite's amalgamation step use, stb's headers and the font the
#    desktop falls back to; chromium and xvfb for the page tests (tools/test-web.sh, which also
#    needs npm: nodejs brings it with node 20), and nginx with its brotli module, which serves the
#    page to them as it is hosted (tools/serve-web.sh).
packages=(emscripten nodejs node-acorn dpkg-dev tcl cmake ninja-build libstb-dev libtinygltf-dev fonts-dejavu-core chromium xvfb
  nginx libnginx-mod-http-brotli-static)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# 2. Source indexes, if none is configured yet: the machine's own binary sources (the same URIs,
#    suites, components and keys) as `Types: deb-src`, so a mirror or a proxy the machine uses
#    serves the sources too (tools/deb-src.sh).
. "$here/deb-src.sh"
ensure_deb_src || { echo "install-web-deps: cannot fetch sources" >&2; exit 1; }
updated=$deb_src_updated
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $updated -eq 1 ] || $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# 3. The sources, once each.
bullet_src=$(fetch_source "$deps/src" bullet 'bullet-*')
imgui_src=$(fetch_source "$deps/src" imgui 'imgui-*')
sqlite_src=$(fetch_source "$deps/src" sqlite3 'sqlite3-*')

# SQLite's single-file amalgamation is generated from its canonical sources.
if [ ! -f "$sqlite_src/sqlite3.c" ]; then
  echo "Generating sqlite3.c"
  (cd "$sqlite_src" && ./configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
fi

# 4. The static libraries, built with emscripten (cmake/web-deps is their small CMake project).
export NODE_PATH=/usr/share/nodejs
stamp="$deps/lib/.built"
if [ ! -f "$stamp" ] || [ "$here/../cmake/web-deps/CMakeLists.txt" -nt "$stamp" ]; then
  echo "Building Bullet, Dear ImGui, SQLite and stb for the browser in $deps"
  # A fresh build folder: an old one remembers the checkout that configured it, and CMake
  # refuses the same folder for another checkout's copy of the project.
  rm -rf "$deps/build"
  emcmake cmake -S "$here/../cmake/web-deps" -B "$deps/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBULLET_SRC="$bullet_src" -DIMGUI_SRC="$imgui_src" -DSQLITE_SRC="$sqlite_src" >/dev/null
  cmake --build "$deps/build" -j "$jobs" >/dev/null
  cmake --install "$deps/build" >/dev/null
  touch "$stamp"
fi

# 5. How the game's CMake finds them: pkg-config files for Bullet and Dear ImGui (the desktop build
#    reads Dear ImGui's through pkg-config too) and a package file for nlohmann-json.
mkdir -p "$deps/lib/pkgconfig" "$deps/lib/cmake/nlohmann_json"
printf 'prefix=%s\nName: bullet\nDescription: Bullet physics for the browser\nVersion: 3.24\nCflags: -I${prefix}/include/bullet\nLibs: -L${prefix}/lib -lbullet\n' \
  "$deps" >"$deps/lib/pkgconfig/bullet.pc"
printf 'prefix=%s\nName: imgui\nDescription: Dear ImGui for the browser\nVersion: 1.86\nCflags: -I${prefix}/include/imgui\nLibs: -L${prefix}/lib -limgui\n' \
  "$deps" >"$deps/lib/pkgconfig/imgui.pc"
printf 'prefix=%s\nName: stb\nDescription: stb_image and stb_image_write for the browser\nVersion: 0.0\nCflags: -I${prefix}/include/stb\nLibs: -L${prefix}/lib -lstb\n' \
  "$deps" >"$deps/lib/pkgconfig/stb.pc"
cat >"$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<EOT
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$deps/include")
endif()
EOT
printf 'set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' \
  >"$deps/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
# tinygltf is one header beside nlohmann's (it includes <nlohmann/json.hpp>), found through the
# same include folder.
cp /usr/include/tiny_gltf.h "$deps/include/"
echo "Web dependencies ready in $deps"
