#!/usr/bin/env bash
# velmora-render over two packs, each measured in one run: FILES typical levels in one folder
# (velmora-examples --synthetic typical, each of its own seed), and SMALL_FILES small levels
# (maps of 0.15 Mpx, as most of a real pack's) in nested folders of 30 files, where creating and
# renaming the maps' files weighs most. For each pack:
#   speed:   the batch to PNG on every core (-O DIR --format png) against velmora-render once
#            per file through xargs -P <cores> writing bitmaps; the two alternate, median of RUNS;
#   scaling: files per second of the batch at -j 1, 2, 4, 8 and every core (median of RUNS
#            each), against N x the rate at -j 1;
#   memory:  the batch's peak resident set at each -j (/usr/bin/time) against
#            jobs x (the largest map's bytes + its file) + 64 MiB;
#   machine: as many separate -j 1 processes as cores, each on its share of the pack (its
#            folders kept), at once: the rate the machine allows with nothing shared between the
#            workers, which the batch on every core is held against.
# Maps are removed and the disk synced before each run, outside the timed part. Usage:
#   bash bench/batch.sh [BUILD_DIR]
# (default build/release; RUNS=5, FILES=1000, SMALL_FILES=3000, TMPDIR for the packs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
files=${FILES:-1000}
small_files=${SMALL_FILES:-3000}
cores=$(nproc)
if ((runs < 3)); then echo "RUNS must be at least 3" >&2; exit 2; fi

if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset release >/dev/null; fi
cmake --build "$build" --target velmora-render velmora-examples -j "${VELMORA_JOBS:-4}" >/dev/null
render=$(realpath "$build/src/cli/velmora-render")
examples=$(realpath "$build/tools/examples/velmora-examples")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR] = $1} END { printf "%.1f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1048576 }'; }
per_second() { awk -v n="$1" -v ms="$2" 'BEGIN { printf "%.1f", n / (ms / 1000) }'; }

# The pack's levels: KIND COUNT DIR; with a fourth argument, in DIR/setNN/partN/, 30 files each.
write_pack() {
  local kind=$1 count=$2 dir=$3 nested=${4:-}
  seq 1 "$count" | awk -v d="$dir" -v n="$nested" -v kind="$kind" '{
    f = n ? sprintf("set%02d/part%d/", int(($1 - 1) / 150), int(($1 - 1) / 30) % 5) : ""
    printf "%s %s/%slevel%d.lev %d\n", kind, d, f, $1, $1
  }' >"$work/levels"
  awk '{ sub(/\/[^\/]*$/, "", $2); print $2 }' "$work/levels" | sort -u | xargs mkdir -p
  xargs -P "$cores" -n 3 sh -c '"$0" --synthetic "$1" "$2" --seed "$3" >/dev/null' "$examples" \
    <"$work/levels"
}

# Milliseconds of one run of the command. The last run's maps are removed first and the disk
# settled (sync): xargs writes gigabytes of bitmaps, and no run may pay for another's writeback.
timed_ms() {
  rm -rf "$work/out"
  mkdir -p "$work/out"
  sync
  local start end
  start=$(now_ns)
  "$@" >/dev/null
  end=$(now_ns)
  echo $(((end - start) / 1000000))
}
batch() { "$render" "$pack" -O "$work/out" --format png -q "$@"; }
# One process a file, as a script over find would run it; its folders are made in the timed part,
# as the batch makes its own.
per_file() {
  (cd "$pack" && find . -type d -print0 | (cd "$work/out" && xargs -0 mkdir -p) &&
    find . -name '*.lev' -print0 | xargs -0 -P "$cores" -I{} "$render" {} -o "$work/out/{}.bmp")
}

# What the machine itself gives: as many separate processes as cores, each a batch of -j 1 over
# its own share of the pack, at once. They share no memory, allocator, lock or output folder, so
# what their rate lacks of cores x the rate of -j 1 is lost outside the program (cores that share
# their execution units or clock, the memory's bandwidth, the file system).
make_shares() {
  rm -rf "$work"/share* "$work"/list*
  (cd "$pack" && find . -name '*.lev' | sort |
    awk -v c="$cores" -v w="$work" '{ print > (w "/list" (NR - 1) % c) }')
  local k
  for ((k = 0; k < cores; k++)); do
    mkdir -p "$work/share$k"
    [ -f "$work/list$k" ] && (cd "$pack" && xargs -a "$work/list$k" cp -l --parents -t "$work/share$k")
  done
}
apart() {
  local pids=() k
  for ((k = 0; k < cores; k++)); do
    "$render" "$work/share$k" -O "$work/out/$k" --format png -q -j 1 &
    pids+=($!)
  done
  for k in "${pids[@]}"; do wait "$k"; done
}

summary=()
# measure NAME COUNT: every figure above for the pack in $pack.
measure() {
  local name=$1 count=$2
  echo
  echo "== pack: $count $name levels, $(du -sh "$pack" | cut -f1); $cores cores; build: $build; median of $runs runs"
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

  # Speed: alternating, so that the disk's writeback and the machine's other load fall on both.
  timed_ms batch >/dev/null  # warm-up: the pack into the page cache
  local batch_times=() xargs_times=() i
  for ((i = 0; i < runs; i++)); do
    batch_times+=("$(timed_ms batch)")
    xargs_times+=("$(timed_ms per_file)")
  done
  local batch_ms xargs_ms speed
  batch_ms=$(printf '%s\n' "${batch_times[@]}" | median)
  xargs_ms=$(printf '%s\n' "${xargs_times[@]}" | median)
  speed=$(ratio "$batch_ms" "$xargs_ms")
  echo
  echo "speed: batch to PNG, all cores      ${batch_ms} ms   (runs: ${batch_times[*]})"
  echo "       xargs -P $cores, one per file, BMP ${xargs_ms} ms   (runs: ${xargs_times[*]})"
  echo "       batch / xargs = $speed   (goal: at most 0.30)"

  # The largest map and file of the pack, from the batch's own report.
  rm -rf "$work/out"
  batch --json "$work/report.json" >/dev/null
  local largest_map largest_file
  largest_map=$(grep -o '"width":[0-9]*,"height":[0-9]*' "$work/report.json" |
    awk -F'[:,]' '{ b = int((3 * $2 + 3) / 4) * 4 * $4; if (b > m) m = b } END { print m }')
  largest_file=$(find "$pack" -name '*.lev' -printf '%s\n' | sort -n | tail -n 1)

  echo
  printf '%-6s %10s %10s %8s %8s | %10s %10s %6s\n' jobs "ms" "files/s" speedup "goal" "peak MiB" "budget" ratio
  local rate1='' rate_all='' jobs_list=(1 2 4) j times ms rate peak_kb budget
  ((cores > 8)) && jobs_list+=(8)
  ((cores > 4)) && jobs_list+=("$cores")
  for j in "${jobs_list[@]}"; do
    ((j > cores)) && continue
    times=()
    for ((i = 0; i < runs; i++)); do times+=("$(timed_ms batch -j "$j")"); done
    ms=$(printf '%s\n' "${times[@]}" | median)
    rate=$(per_second "$count" "$ms")
    [ -z "$rate1" ] && rate1=$rate
    rate_all=$rate
    rm -rf "$work/out"
    peak_kb=$(/usr/bin/time -f %M "$render" "$pack" -O "$work/out" --format png -q -j "$j" 2>&1 >/dev/null | tail -n 1)
    budget=$(awk -v j="$j" -v m="$largest_map" -v f="$largest_file" 'BEGIN { printf "%d", j * (m + f) + 64 * 1048576 }')
    printf '%-6s %10s %10s %8s %8s | %10s %10s %6s\n' "$j" "$ms" "$rate" \
      "$(ratio "$rate" "$rate1")" "$(awk -v j="$j" 'BEGIN { printf "%.1f", 0.8 * j }')" \
      "$(mib $((peak_kb * 1024)))" "$(mib "$budget")" "$(ratio $((peak_kb * 1024)) "$budget")"
  done
  echo "(speedup = files/s against -j 1, goal 0.8 x jobs; peak = max RSS, budget = jobs x ($largest_map + $largest_file) bytes + 64 MiB)"

  make_shares
  times=()
  for ((i = 0; i < runs; i++)); do times+=("$(timed_ms apart)"); done
  ms=$(printf '%s\n' "${times[@]}" | median)
  rate=$(per_second "$count" "$ms")
  local scaling
  scaling=$(ratio "$rate_all" "$rate")
  echo
  echo "machine: $cores separate processes of -j 1 at once, each on 1/$cores of the pack: ${ms} ms, $rate files/s,"
  echo "         speedup $(ratio "$rate" "$rate1") against -j 1"
  echo "scaling: the batch at -j $cores / the separate processes = $scaling   (goal: at least 0.95)"
  echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  summary+=("$(printf '%-8s %6s files: batch / xargs %s (goal <= 0.30), batch at -j %s / separate processes %s (goal >= 0.95)' \
    "$name" "$count" "$speed" "$cores" "$scaling")")
  rm -rf "$work/out" "$work"/share* "$work"/list* "$work/report.json"
}

pack=$work/typical
write_pack typical "$files" "$pack"
measure typical "$files"
rm -rf "$pack"

pack=$work/small
write_pack small "$small_files" "$pack" nested
measure small "$small_files"

echo
printf '%s\n' "${summary[@]}"
