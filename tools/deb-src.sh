# Debian source packages for the install scripts (sourced by tools/install-deps.sh and
# tools/install-web-deps.sh; not a program of its own).
#
#   ensure_deb_src           adds source indexes derived from the machine's own package sources
#                            when none is configured (then runs apt-get update); sets
#                            deb_src_updated=1 when it did
#   fetch_source DIR PKG GLOB
#                            unpacks `apt-get source PKG` into DIR once and prints the folder
#                            (the first match of GLOB in DIR)
#
# Needs $sudo ("" or "sudo") set by the caller.

deb_src_updated=0

# Whether any source index is configured already.
have_deb_src() {
  grep -qsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}

# Prints a deb822 stanza with `Types: deb-src` for each enabled `deb` source: the stanzas of
# *.sources files, and the one-line entries of sources.list and *.list ("deb [opts] URI SUITE
# COMPONENT...", whose arch= and signed-by= options become fields). The same URIs, suites,
# components and keys as the binary packages, so a mirror or a proxy the machine uses serves the
# sources too.
deb_src_stanzas() {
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

ensure_deb_src() {
  have_deb_src && return 0
  local stanzas
  stanzas=$(deb_src_stanzas)
  [ -n "$stanzas" ] || { echo "no deb source configured to derive a deb-src one from" >&2; return 1; }
  echo "Adding source indexes for the configured package sources"
  printf '%s\n' "$stanzas" | $sudo tee /etc/apt/sources.list.d/busgame-deb-src.sources >/dev/null
  $sudo apt-get update -qq
  deb_src_updated=1
}

fetch_source() {
  local dir=$1 pkg=$2 glob=$3 found
  mkdir -p "$dir"
  found=$(find "$dir" -maxdepth 1 -type d -name "$glob" | head -1)
  if [ -z "$found" ]; then
    (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
      { echo "apt-get source $pkg failed" >&2; return 1; }
    found=$(find "$dir" -maxdepth 1 -type d -name "$glob" | head -1)
  fi
  echo "$found"
}
