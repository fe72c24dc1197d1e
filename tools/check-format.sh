#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says: lists each such
# file and what clang-format-14 would change in it (the first lines of each).
#   bash tools/check-format.sh            every tracked file in src/ tests/ tools/ bench/ fuzz/
#   bash tools/check-format.sh FILE...    those files
# clang-format-14 -i FILE puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
format=clang-format-14
command -v "$format" >/dev/null || { echo "$format is missing (Debian package clang-format-14)" >&2; exit 2; }
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
fi
bad=0
for f in "${files[@]}"; do
  if ! out=$("$format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -); then
    bad=$((bad + 1))
    echo "$out" | head -n 20
    echo
  fi
done
if ((bad)); then
  echo "check-format: $bad of ${#files[@]} files not as .clang-format lays them out;" \
    "$format -i FILE formats one" >&2
  exit 1
fi
echo "check-format: every one of ${#files[@]} files as .clang-format lays it out"
