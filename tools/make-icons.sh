#!/usr/bin/env bash
# Renders the hicolor PNGs of the icon from its SVG into data/icons/hicolor/. The PNGs are
# committed, so that building (the window embeds two of them) needs no SVG renderer; the test
# icons_match_svg checks that they still match the SVG. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
svg=$here/data/icons/io.github.velmora.Velmora.svg
# The sizes are VELMORA_ICON_SIZES in CMakeLists.txt.
for size in 16 22 24 32 48 64 128 256; do
  dir=$here/data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" "$svg" -o "$dir/io.github.velmora.Velmora.png"
done
