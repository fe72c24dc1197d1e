#!/usr/bin/env bash
# The web build against the native one, side by side in one run: the size of velmora-render's
# .wasm and .js, and the time of drawing the big synthetic level at 4.8 on one thread
# (velmora-draw-time), native and under Node taking turns, each a few processes of a few rounds.
#   tools/web-bench.sh [NATIVE_BUILD_DIR] [PROCESSES]   (default build/web/native, 3)
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
native_dir=${1:-build/web/native}
processes=${2:-3}
for f in "$native_dir/tools/examples/velmora-draw-time" build/web/tools/examples/velmora-draw-time.js \
         build/web/velmora-render.js build/web/velmora-render.wasm; do
  [ -f "$f" ] || { echo "web-bench: $f is not built" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$native_dir/tools/examples/velmora-examples" --synthetic big "$out/big.lev" >/dev/null

js=$(stat -c %s build/web/velmora-render.js)
wasm=$(stat -c %s build/web/velmora-render.wasm)
echo "velmora-render.wasm $wasm bytes + velmora-render.js $js bytes = $((wasm + js)) bytes" \
  "($(awk -v b=$((wasm + js)) 'BEGIN { printf "%.3f", b / 1048576 }') MiB)"

run() {  # run NAME COMMAND...: one process, its lines kept under NAME
  "${@:2}" "$out/big.lev" 4.8 5 | sed "s/^/$1 /" >>"$out/times"
}
for ((p = 0; p < processes; ++p)); do
  run native "$native_dir/tools/examples/velmora-draw-time"
  run node node --no-experimental-fetch build/web/tools/examples/velmora-draw-time.js
done
grep -q . "$out/times"
awk '
  $2 == "draw_ms_first" { first[$1] = first[$1] " " sprintf("%.1f", $3); sum_first[$1] += $3; n[$1]++ }
  $2 == "draw_ms_median" { median[$1] = median[$1] " " sprintf("%.1f", $3); sum_median[$1] += $3 }
  $2 == "map" { map = $3 }
  $2 == "pixels_fnv1a" { hash[$1] = $3 }
  END {
    printf "big synthetic level at 4.8 (%s), one thread, %d processes x 5 rounds each:\n", map, n["native"]
    for (k in n) printf "  %-6s first draw ms:%s  (mean %.1f); median of rounds ms:%s  (mean %.1f); pixels %s\n",
      k, first[k], sum_first[k] / n[k], median[k], sum_median[k] / n[k], hash[k]
    printf "  Node / native: first draw %.2f x, median %.2f x\n",
      (sum_first["node"] / n["node"]) / (sum_first["native"] / n["native"]),
      (sum_median["node"] / n["node"]) / (sum_median["native"] / n["native"])
    if (hash["node"] != hash["native"]) { print "  the pixels differ"; exit 1 }
  }' "$out/times"
