#!/usr/bin/env bash
# The whole process against its physical floor. For each synthetic level (typical, big, huge):
#   time:   velmora-render LEVEL -o MAP.bmp, median of RUNS runs, against velmora-floor, which
#           only reads the file into memory, fills a fresh buffer of the map's bytes once and
#           writes them to a file;
#   memory: the render's peak resident set against 1.25 x map bytes + file size + 16 MiB.
# With BASELINE=PATH (another build's velmora-render) that program is timed too, side by side:
# the programs take turns in every round, so that a slow spell of the machine falls on all.
# Usage: bash bench/whole_process.sh [BUILD_DIR]   (default build/release; RUNS=7 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-7}
if ((runs < 5)); then echo "RUNS must be at least 5" >&2; exit 2; fi

if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset release >/dev/null; fi
cmake --build "$build" --target velmora-render velmora-examples velmora-floor -j "${VELMORA_JOBS:-4}" >/dev/null
render=$build/src/cli/velmora-render
examples=$build/tools/examples/velmora-examples
floor=$build/tools/examples/velmora-floor
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-whole.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# Wall time in microseconds of one run of a command that writes OUT. An untimed run of the same
# command comes first, so that each program is timed in the state its own last run left (on a
# virtual machine, memory that another program has just freed can cost several times more to
# touch again). Then OUT is removed and the disk brought up to date, so that no run pays for
# deleting an earlier map or waits on the writeback of one.
run_us() {
  local out=$1 start end
  shift
  "$@" >/dev/null
  rm -f "$out"
  sync
  start=$(now_ns)
  "$@" >/dev/null
  end=$(now_ns)
  echo $(((end - start) / 1000))
}

# Median in milliseconds of microsecond figures, one a line.
median_ms() {
  sort -n | awk '{a[NR] = $1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v a="$1" 'BEGIN { printf "%.2f", a / 1048576 }'; }

baseline=${BASELINE:-}
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then echo "BASELINE $baseline is not a program" >&2; exit 2; fi

printf '%-8s %10s %12s %10s |' level "file MiB" "map" "map MiB"
if [ -n "$baseline" ]; then printf ' %10s %6s' "before ms" ratio; fi
printf ' %10s %10s %6s | %10s %10s %6s\n' "render ms" "floor ms" ratio "peak MiB" "budget MiB" ratio
for size in typical big huge; do
  level=$work/$size.lev
  map=$work/$size.bmp
  "$examples" --synthetic "$size" "$level" >/dev/null
  summary=$("$render" "$level" -o "$map")
  dims=${summary##* }
  file_bytes=$(stat -c %s "$level")
  map_bytes=$(stat -c %s "$map")

  # Rounds in which each program is timed once; the order turns from round to round, so that
  # no program always comes first.
  render_us=() floor_us=() before_us=()
  programs=(render floor)
  if [ -n "$baseline" ]; then programs+=(before); fi
  for ((i = 0; i < runs; i++)); do
    for ((k = 0; k < ${#programs[@]}; k++)); do
      case ${programs[(i + k) % ${#programs[@]}]} in
        render) render_us+=($(run_us "$map" "$render" "$level" -o "$map")) ;;
        floor) floor_us+=($(run_us "$work/floor.out" "$floor" "$level" "$map_bytes" "$work/floor.out")) ;;
        before) before_us+=($(run_us "$map" "$baseline" "$level" -o "$map")) ;;
      esac
    done
  done
  render_ms=$(printf '%s\n' "${render_us[@]}" | median_ms)
  floor_ms=$(printf '%s\n' "${floor_us[@]}" | median_ms)

  peak_kb=$(/usr/bin/time -f %M "$render" "$level" -o "$map" 2>&1 >/dev/null | tail -n 1)
  peak_bytes=$((peak_kb * 1024))
  budget_bytes=$(awk -v m="$map_bytes" -v f="$file_bytes" 'BEGIN { printf "%d", 1.25 * m + f + 16 * 1048576 }')

  printf '%-8s %10s %12s %10s |' "$size" "$(mib "$file_bytes")" "$dims" "$(mib "$map_bytes")"
  if [ -n "$baseline" ]; then
    before_ms=$(printf '%s\n' "${before_us[@]}" | median_ms)
    printf ' %10s %6s' "$before_ms" "$(ratio "$before_ms" "$floor_ms")"
  fi
  printf ' %10s %10s %6s | %10s %10s %6s\n' \
    "$render_ms" "$floor_ms" "$(ratio "$render_ms" "$floor_ms")" \
    "$(mib "$peak_bytes")" "$(mib "$budget_bytes")" "$(ratio "$peak_bytes" "$budget_bytes")"
  rm -f "$map" "$work/floor.out"
done
echo "(median of $runs runs each; ratio = render / floor and peak / budget; build: $build${baseline:+; before: $baseline})"
