#!/usr/bin/env bash
# Runs every libFuzzer harness for the given number of seconds (default 600), in parallel, from
# the saved corpus; new inputs go to fuzz/corpus-run/<name>/, crashes to fuzz/crashers/.
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
mkdir -p fuzz/crashers
for name in level_reader renderer replay_reader lgr_colors request png_encoder svg_writer; do
  mkdir -p "fuzz/corpus-run/$name"
  "build/fuzz/fuzz/fuzz_$name" "fuzz/corpus-run/$name" "fuzz/corpus/$name" \
    -max_total_time="$seconds" -max_len=24000 -rss_limit_mb=3072 -timeout=10 \
    -artifact_prefix="fuzz/crashers/$name-" -print_final_stats=1 \
    > "fuzz/corpus-run/$name.log" 2>&1 &
done
wait
for name in level_reader renderer replay_reader lgr_colors request png_encoder svg_writer; do
  echo "== $name"; grep -E 'stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY' "fuzz/corpus-run/$name.log" || true
done
ls fuzz/crashers
