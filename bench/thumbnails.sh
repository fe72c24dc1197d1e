#!/usr/bin/env bash
# The thumbnailer entry over files a file manager may hand it: random bytes, a cut-short level,
# absurd counts, levels that are costly to nest or to draw, and normal levels. Each file is run
# RUNS times through the entry's own Exec line (data/*.thumbnailer, %s = SIZE), and for each the
# exit status, the worst wall time and the peak resident set (/usr/bin/time) are printed, then
# the worst of all. It fails when a run took longer than a second, when a normal level was not
# drawn, or when a run left anything but its thumbnail behind.
# Usage: bash bench/thumbnails.sh [BUILD_DIR]   (default build/release; RUNS=5, SIZE=256)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
size=${SIZE:-256}

if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset release >/dev/null; fi
cmake --build "$build" --target velmora-render velmora-examples -j "${VELMORA_JOBS:-4}" >/dev/null
render=$(realpath "$build/src/cli/velmora-render")
examples=$(realpath "$build/tools/examples/velmora-examples")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
exec_line=$(sed -n 's/^Exec=//p' data/io.github.velmora.Velmora.thumbnailer)

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-thumbnails.XXXXXX")
trap 'rm -rf "$work"' EXIT
in=$work/in
mkdir -p "$in"

# A "POT14" header whose polygon count is the double $1 (escaped bytes), then the bytes $2.
pot14() { { printf 'POT14'; head -c 125 /dev/zero; printf '%b' "$1$2"; head -c 962 /dev/zero; }; }
one='\x00\x00\x00\x00\x00\x00\xf0\x3f'
head -c 10485760 /dev/urandom >"$in/random.lev"
{ printf 'POT14'; head -c 10485760 /dev/urandom; } >"$in/random-pot14.lev"
: >"$in/empty.lev"
pot14 '\x00\x00\x34\x26\xf5\x6b\x0c\x43' '\x00\x00\x00\x00\x03\x00\x00\x00' \
  >"$in/absurd-polygon-count.lev"
pot14 "$one" '\x00\x00\x00\x00\xff\xff\xff\x7f' >"$in/absurd-vertex-count.lev"
{ pot14 "$one" '\x00\x00\x00\x00\x00\x00\x0a\x00'; head -c 10485760 /dev/urandom; } \
  >"$in/random-vertices.lev"
"$examples" --synthetic huge "$work/huge.lev" >/dev/null
head -c $(($(stat -c %s "$work/huge.lev") / 2)) "$work/huge.lev" >"$in/cut-short.lev"
"$examples" --hostile random-outline 655360 "$in/random-outline.lev" >/dev/null
"$examples" --hostile random-outline 20000000 "$in/random-outline-320mb.lev" >/dev/null
"$examples" --hostile nested-squares 145000 "$in/nested-squares.lev" >/dev/null
"$examples" --hostile nested-squares-reversed 145000 "$in/nested-squares-reversed.lev" >/dev/null
"$examples" --hostile empty-polygons 1310720 "$in/empty-polygons.lev" >/dev/null
# Normal levels, which must be drawn.
normal=(typical.lev big.lev huge.lev)
"$examples" --synthetic typical "$in/typical.lev" >/dev/null
"$examples" --synthetic big "$in/big.lev" >/dev/null
mv "$work/huge.lev" "$in/huge.lev"

failures=0
worst_s=0 worst_kb=0
printf '%-28s %9s %5s %9s %9s  %s\n' file "file MiB" exit "worst s" "peak MiB" message
for level in "$in"/*.lev; do
  name=$(basename "$level")
  file_mib=$(awk -v b="$(stat -c %s "$level")" 'BEGIN { printf "%.1f", b / 1048576 }')
  file_worst_s=0 file_worst_kb=0 status=0 message=
  for ((i = 0; i < runs; i++)); do
    out=$work/out
    rm -rf "$out" && mkdir -p "$out"
    command=${exec_line//%s/$size}
    command=${command//%i/\"$level\"}
    command=${command//%o/\"$out/thumb.png\"}
    set +e
    /usr/bin/time -o "$work/time" -f "%e %M" bash -c "exec ${command/velmora-render/\"$render\"}" \
      >/dev/null 2>"$work/err"
    status=$?
    set -e
    read -r s kb < <(tail -n1 "$work/time")
    message=$(head -n1 "$work/err" | sed "s|$in/||")
    file_worst_s=$(awk -v a="$s" -v b="$file_worst_s" 'BEGIN { print (a > b) ? a : b }')
    ((kb > file_worst_kb)) && file_worst_kb=$kb
    left=$(cd "$out" && ls -A | grep -vx thumb.png || true)
    if [ -n "$left" ]; then echo "FAIL: $name left $left" >&2; failures=$((failures + 1)); fi
    if ((status != 0)) && [ -e "$out/thumb.png" ]; then
      echo "FAIL: $name failed but wrote a thumbnail" >&2; failures=$((failures + 1))
    fi
  done
  printf '%-28s %9s %5s %9s %9.1f  %s\n' "$name" "$file_mib" "$status" "$file_worst_s" \
    "$(awk -v k="$file_worst_kb" 'BEGIN { print k / 1024 }')" "${message:0:90}"
  if awk -v a="$file_worst_s" 'BEGIN { exit !(a > 1.0) }'; then
    echo "FAIL: $name took $file_worst_s s" >&2; failures=$((failures + 1))
  fi
  for n in "${normal[@]}"; do
    if [ "$name" = "$n" ] && ((status != 0)); then
      echo "FAIL: the normal level $name was not drawn" >&2; failures=$((failures + 1))
    fi
  done
  worst_s=$(awk -v a="$file_worst_s" -v b="$worst_s" 'BEGIN { print (a > b) ? a : b }')
  ((file_worst_kb > worst_kb)) && worst_kb=$file_worst_kb
done
printf 'worst wall time %s s, worst peak resident set %.1f MiB, over %d runs of each file at %s\n' \
  "$worst_s" "$(awk -v k="$worst_kb" 'BEGIN { print k / 1024 }')" "$runs" "$size"
exit $((failures != 0))
