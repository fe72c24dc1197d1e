#!/usr/bin/env bash
# clang-tidy-14 with the checks of .clang-tidy over the sources in src/ that a build compiles
# (its compile_commands.json; the debug preset's by default, configured when it is missing), and
# the project's headers they include. Fails on any finding. It takes about a minute on 8 cores,
# so it is not part of tools/test.sh; run it before sending a change.
#   bash tools/tidy.sh [BUILD_DIR] [FILE...]     (JOBS=N parallel runs, 8 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
tidy=clang-tidy-14
command -v "$tidy" >/dev/null || { echo "$tidy is missing (Debian package clang-tidy-14)" >&2; exit 2; }
build=build/debug
if (($#)) && [ -d "$1" ]; then build=$1; shift; fi
if [ ! -f "$build/compile_commands.json" ]; then
  [ "$build" = build/debug ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
  cmake --preset debug >/dev/null
fi
if (($#)); then
  files=("$@")
else
  # The sources the build compiles: a file of another system (_win, _web) is not in it.
  mapfile -t files < <(sed -n "s|^ *\"file\": \"\($PWD/src/.*\.cpp\)\",*\$|\1|p" \
    "$build/compile_commands.json" | sort -u)
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if printf '%s\0' "${files[@]}" |
    xargs -0 -P "${JOBS:-8}" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>/dev/null; then
  echo "tidy: ${#files[@]} files, no finding"
else
  grep -A3 -E '(warning|error):' "$log" >&2 || cat "$log" >&2
  echo "tidy: findings above (${#files[@]} files)" >&2
  exit 1
fi
