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
#    serves the sources too.
have_src() {
  grep -qsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}
# Prints a deb822 stanza with `Types: deb-src` for each enabled `deb` source: the stanzas of
# *.sources files, and the one-line entries of sources.list and *.list ("deb [opts] URI SUITE
# COMPONENT...", whose arch= and signed-by= options become fields).
src_stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush() {
           if (deb && enabled) { print "Types: deb-src"; printf "%s", fields; print "" }
           deb = 0; enabled = 1; fields = ""
         }
         BEGIN { enabled = 1 }
         /^[ \t]*#/ { next }
         /^[ \t]*$/ { flush(); next }
         /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1; next }
         /^Enabled:/ { if (tolower($2) == "no") enabled = 0; next }
         /^[ \t]/ { fields = fields $0 "\n"; next }   # a folded field (a key block) goes on
         { fields = fields $0 "\n" }
         END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 != "deb" { next }
         { i = 2; opts = ""
           if ($2 ~ /^\[/) {
             while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } i++ }
             gsub(/[][]/, "", opts)
           }
           if (NF < i + 2) next
           print "Types: deb-src"; print "URIs: " $i; print "Suites: " $(i + 1)
           comps = ""; for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps " " $j
           print "Components:" comps
           n = split(opts, o, " ")
           for (k = 1; k <= n; k++) {
             split(o[k], kv, "=")
             if (kv[1] == "arch") print "Architectures: " kv[2]
             if (kv[1] == "signed-by") print "Signed-By: " kv[2]
           }
           print "" }' "$f"
  done
}
updated=0
if ! have_src; then
  stanzas=$(src_stanzas)
  [ -n "$stanzas" ] || { echo "install-web-deps: no deb source configured to derive a deb-src one from" >&2; exit 1; }
  echo "Adding source indexes for the configured package sources"
  printf '%s\n' "$stanzas" | $sudo tee /etc/apt/sources.list.d/busgame-deb-src.sources >/dev/null
  $sudo apt-get update -qq
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $updated -eq 1 ] || $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# 3. The sources, once each.
mkdir -p "$deps/src"
fetch() { # fetch PACKAGE GLOB -> prints the unpacked folder
  local found
  found=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -1)
  if [ -z "$found" ]; then
    (cd "$deps/src" && apt-get source -qq "$1" >/dev/null 2>&1) ||
      { echo "apt-get source $1 failed" >&2; exit 1; }
    found=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -1)
  fi
  echo "$found"
}
bullet_src=$(fetch bullet 'bullet-*')
imgui_src=$(fetch imgui 'imgui-*')
sqlite_src=$(fetch sqlite3 'sqlite3-*')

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
#    reads them through pkg-config too) and a package file for nlohmann-json.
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
