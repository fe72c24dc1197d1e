#!/usr/bin/env bash
# Draws the same maps with a Linux velmora-render and with one or more Windows builds of it (run
# by Wine) and compares the files byte for byte: every bundled example (levels, both replays,
# the LGR's colours) at several scales and sizes, a few synthetic levels, each to BMP, PNG and SVG;
# one map to standard output; and the examples folder as a batch on two workers in each format.
# The maps' arithmetic is the 64-bit-significand one, so any difference in its rounding between
# the two systems, or between long double and the software type, shows here.
#   tools/compare-windows-maps.sh LINUX_RENDER LINUX_EXAMPLES WINDOWS_RENDER.exe...
# WINEPREFIX must name a prefix that is ready (tools/windows.sh makes one); WINE the loader
# (default: wine).
set -euo pipefail
# Wine converts file names (the tests' Cyrillic ones among them) to UTF-16 by the locale: one
# that holds every name, whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."

if [ $# -lt 3 ]; then
  echo "usage: $0 LINUX_RENDER LINUX_EXAMPLES WINDOWS_RENDER.exe..." >&2
  exit 2
fi
linux=$1
examples_tool=$2
shift 2
for program in "$linux" "$examples_tool" "$@"; do
  [ -f "$program" ] || { echo "$program is not built" >&2; exit 1; }
done
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEDEBUG=-all

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Inputs made once, on Linux, so that both sides read the same bytes.
mkdir -p "$out/synthetic"
for seed in 1 2 3 4 5; do
  "$examples_tool" --synthetic typical "$out/synthetic/typical$seed.lev" --seed "$seed" >/dev/null
done
"$examples_tool" --synthetic big "$out/synthetic/big.lev" >/dev/null

levels=(examples/nested.lev examples/across.lev examples/early.leb examples/grid.vel
        examples/ride131.lev "$out"/synthetic/*.lev)
looks=("" "--arrows" "--scale 1.3" "--scale 0.37" "--scale 24" "--width 999" "--height 77"
       "--size 256" "--lgr examples/example.lgr --arrows --scale 2.2")
runs=()
for level in "${levels[@]}"; do
  for look in "${looks[@]}"; do runs+=("$level $look"); done
done
runs+=("--replay examples/ride131.rec" "examples/across.lev --replay examples/across120.rec"
       "--replay examples/ride131.rec --lgr examples/example.lgr --scale 3.1"
       "examples/across.lev --replay examples/across120.rec --width 1234")

# Draws with every program; $1 names the case, the rest are velmora-render's arguments, with MAP
# where the map goes. A difference in the map, in the exit code or in the summary fails the case.
failed=0
compared=0
files=0
draw() {
  local name=$1 exe i
  shift
  mkdir -p "$out/linux" "$out/windows"
  "$linux" "${@//MAP/$out/linux/$name}" >"$out/linux/$name.out" 2>&1 && echo 0 >"$out/linux/$name.rc" ||
    echo $? >"$out/linux/$name.rc"
  i=0
  for exe in "${windows[@]}"; do
    i=$((i + 1))
    "${WINE:-wine}" "$exe" "${@//MAP/$out/windows/$name}" >"$out/windows/$name.out" 2>&1 &&
      echo 0 >"$out/windows/$name.rc" || echo $? >"$out/windows/$name.rc"
    # The messages name the files by their own paths; all else is the same.
    sed -i "s|$out/windows/|$out/linux/|g; s|\\\\|/|g" "$out/windows/$name.out"
    if ! cmp -s "$out/linux/$name.rc" "$out/windows/$name.rc" ||
       ! cmp -s "$out/linux/$name.out" "$out/windows/$name.out" ||
       { [ -e "$out/linux/$name" ] && ! cmp "$out/linux/$name" "$out/windows/$name"; }; then
      echo "differs: ${exe##*/} $* (case $name)" >&2
      diff "$out/linux/$name.out" "$out/windows/$name.out" >&2 || true
      failed=1
    fi
    compared=$((compared + 1))
    [ -e "$out/linux/$name" ] && files=$((files + 1))
    rm -f "$out/windows/$name" "$out/windows/$name".*
  done
  rm -f "$out/linux/$name" "$out/linux/$name".*
}
windows=("$@")

n=0
for args in "${runs[@]}"; do
  for format in bmp png svg; do
    n=$((n + 1))
    # shellcheck disable=SC2086  # each entry is a list of words
    draw "map$n.$format" $args -o MAP
  done
done

# Standard output: the bytes unchanged, no "\r\n" anywhere.
"$linux" examples/nested.lev -o - --format png >"$out/stdout-linux.png" 2>/dev/null || true
[ -s "$out/stdout-linux.png" ] || { echo "the Linux velmora-render wrote no map to standard output" >&2; failed=1; }
for exe in "${windows[@]}"; do
  "${WINE:-wine}" "$exe" examples/nested.lev -o - --format png >"$out/stdout-windows.png" 2>/dev/null || true
  cmp "$out/stdout-linux.png" "$out/stdout-windows.png" || { echo "differs: ${exe##*/} -o -" >&2; failed=1; }
  compared=$((compared + 1))
done

# A batch of the examples folder on two workers, in every format: the same tree of maps.
for format in bmp png svg; do
  rm -rf "$out/batch-linux"
  "$linux" examples -O "$out/batch-linux" --format "$format" -j 2 -q >/dev/null 2>&1 || true
  for exe in "${windows[@]}"; do
    rm -rf "$out/batch-windows"
    "${WINE:-wine}" "$exe" examples -O "$out/batch-windows" --format "$format" -j 2 -q >/dev/null 2>&1 || true
    if ! diff -r "$out/batch-linux" "$out/batch-windows" >&2; then
      echo "differs: ${exe##*/} examples -O DIR --format $format -j 2" >&2
      failed=1
    fi
    compared=$((compared + 1))
  done
done

if [ "$failed" = 0 ]; then
  echo "maps: $compared comparisons for ${#windows[@]} Windows build(s) (${#runs[@]} runs x 3 formats," \
    "$files of them with a map file, the rest refused alike; standard output; a batch per format):" \
    "every map, exit code and message the same as Linux's"
fi
exit "$failed"
