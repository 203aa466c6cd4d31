#!/usr/bin/env bash
# Cuts the UI's two DejaVu fonts (Debian's fonts-dejavu-core) to the glyphs the game draws, into
# assets/fonts (pyftsubset from python3-fonttools). The game bakes printable ASCII and Latin-1
# (Dear ImGui's default ranges) and nothing else, so nothing outside them can show. The fonts
# are committed; run this again only to change them.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/assets/fonts"
mkdir -p "$out"
# Debian's pyftsubset, or its module through Debian's python when another python3 comes first.
subset=(pyftsubset)
command -v pyftsubset >/dev/null || subset=(/usr/bin/python3 -m fontTools.subset)
for font in DejaVuSans DejaVuSans-Bold; do
  # No hinting and no layout tables: stb_truetype, which bakes the atlas, reads neither.
  "${subset[@]}" "/usr/share/fonts/truetype/dejavu/$font.ttf" --unicodes='U+0020-007E,U+00A0-00FF' \
    --no-hinting --layout-features='' --name-IDs='*' --notdef-outline --output-file="$out/$font.ttf"
done
