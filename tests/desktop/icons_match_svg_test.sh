#!/usr/bin/env bash
# The committed PNGs of the icon are the SVG rendered at their sizes, as tools/make-icons.sh
# renders them: a change to the SVG without a new run of the script fails here.
# Usage: icons_match_svg_test.sh SOURCE_DIR. Exits 77 (skipped) without rsvg-convert or compare.
set -euo pipefail
source=$1
for tool in rsvg-convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=io.github.velmora.Velmora
failures=0
for png in "$source"/data/icons/hicolor/*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  rsvg-convert --width "${size%x*}" --height "${size#*x}" "$source/data/icons/$id.svg" \
    -o "$scratch/$size.png"
  # The number of pixels that differ; compare exits 1 when there are any.
  differ=$(compare -metric AE "$png" "$scratch/$size.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || { echo "FAIL: $size differs from the SVG in $differ pixels (run tools/make-icons.sh)"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "every PNG of the icon matches the SVG"
exit $((failures != 0))
