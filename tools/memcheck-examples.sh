#!/usr/bin/env bash
# Runs velmora-render on every bundled example under Valgrind's memcheck: each level, each replay
# with its level, the LGR colours, each in every map format, one map written to standard
# output, and the whole folder as one batch on two workers in every format (with its report). A map that carries uninitialised bytes into its file, or any other memory error, fails
# the run.
#   tools/memcheck-examples.sh [BUILD_DIR]     (default build/debug)
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."

render=${1:-build/debug}/src/cli/velmora-render
if [ ! -x "$render" ]; then
  echo "velmora-render is not built in ${1:-build/debug}" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
          --track-origins=yes --quiet)

runs=(
  "examples/nested.lev"
  "examples/nested.lev --arrows"
  "examples/across.lev"
  "examples/early.leb"
  "examples/grid.vel"
  "examples/ride131.lev"
  "--replay examples/ride131.rec"
  "examples/across.lev --replay examples/across120.rec"
  "examples/nested.lev --lgr examples/example.lgr"
)
failed=0
formats=(bmp png svg)
for args in "${runs[@]}"; do
  for format in "${formats[@]}"; do
    # shellcheck disable=SC2086  # each entry is a list of words
    if ! "${memcheck[@]}" "$render" $args -o "$out/map.$format" >/dev/null; then
      echo "memcheck: velmora-render $args -o map.$format failed" >&2
      failed=1
    fi
  done
done
if ! "${memcheck[@]}" "$render" examples/ride131.lev -o - >"$out/stdout.bmp"; then
  echo "memcheck: velmora-render examples/ride131.lev -o - failed" >&2
  failed=1
fi
for format in "${formats[@]}"; do
  if ! "${memcheck[@]}" "$render" examples -O "$out/batch" --format "$format" -j 2 \
      --json "$out/report.json" >/dev/null; then
    echo "memcheck: velmora-render examples -O DIR --format $format -j 2 failed" >&2
    failed=1
  fi
done
if [ "$failed" = 0 ]; then
  echo "memcheck: ${#runs[@]} example runs in ${#formats[@]} formats, one to standard output and" \
    "a batch of the folder in each format clean"
fi
exit "$failed"
