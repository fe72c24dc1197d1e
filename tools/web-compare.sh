#!/usr/bin/env bash
# Holds velmora-render under Node (build/web/velmora-render.js) against the native one: every
# bundled example and two synthetic levels, each replay with its level, the LGR colours and the
# other drawing options, in every format, one at a time, into a pipe and as a batch of the
# folder; the map files must be equal byte for byte (cmp), and so must the exit status and
# messages of a file that is no level and of a level given up on for its time limit.
#   tools/web-compare.sh [NATIVE_BUILD_DIR]   (default build/web/native, which tools/web.sh builds)
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
native_dir=${1:-build/web/native}
native=$native_dir/src/cli/velmora-render
examples=$native_dir/tools/examples/velmora-examples
wasm=build/web/velmora-render.js
for f in "$native" "$examples" "$wasm"; do
  [ -f "$f" ] || { echo "web-compare: $f is not built" >&2; exit 1; }
done
node_render=(node --no-experimental-fetch "$wasm")

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp -r examples "$out/in"
"$examples" --synthetic typical "$out/in/typical.lev" >/dev/null
"$examples" --synthetic big "$out/in/big.lev" >/dev/null
head -c 4096 /dev/urandom >"$out/in/noise.lev"

in=$out/in
runs=(
  "$in/nested.lev"
  "$in/nested.lev --arrows"
  "$in/across.lev"
  "$in/early.leb"
  "$in/grid.vel"
  "$in/ride131.lev"
  "$in/typical.lev"
  "$in/big.lev --scale 4.8"
  "--replay $in/ride131.rec"
  "$in/across.lev --replay $in/across120.rec"
  "$in/nested.lev --lgr $in/example.lgr"
  "$in/ride131.lev --width 300"
  "$in/ride131.lev --height 24"
  "$in/across.lev --size 64"
  "$in/nested.lev --scale 0.37 --colors #102030,#FF0000,#00FF00,#0000FF,#FFFF00,#00FFFF"
)
failed=0
compared=0
for args in "${runs[@]}"; do
  for format in bmp png svg; do
    # shellcheck disable=SC2086  # each entry is a list of words
    "$native" $args -o "$out/native.$format" >/dev/null
    # shellcheck disable=SC2086
    if ! "${node_render[@]}" $args -o "$out/node.$format" >/dev/null; then
      echo "web-compare: node velmora-render $args -o MAP.$format failed" >&2
      failed=1
    elif ! cmp -s "$out/native.$format" "$out/node.$format"; then
      echo "web-compare: velmora-render $args -o MAP.$format: Node's map differs from the native one" >&2
      failed=1
    fi
    compared=$((compared + 1))
  done
done

# A map written to standard output, a pipe here: not taken for a terminal.
"$native" "$in/ride131.lev" -o - 2>/dev/null | cat >"$out/native-stdout.bmp"
if ! "${node_render[@]}" "$in/ride131.lev" -o - 2>/dev/null | cat >"$out/node-stdout.bmp" ||
   ! cmp -s "$out/native-stdout.bmp" "$out/node-stdout.bmp"; then
  echo "web-compare: velmora-render LEVEL -o - into a pipe differs between Node and native" >&2
  failed=1
fi
compared=$((compared + 1))

# The whole folder as one batch, every map and the report's outcomes.
for format in bmp png svg; do
  "$native" "$in" -O "$out/native-batch" --format "$format" -q >/dev/null 2>&1 || true
  "${node_render[@]}" "$in" -O "$out/node-batch" --format "$format" -q >/dev/null 2>&1 || true
done
if ! diff -r "$out/native-batch" "$out/node-batch" >/dev/null; then
  echo "web-compare: the batch of the folder differs between Node and native" >&2
  diff -rq "$out/native-batch" "$out/node-batch" >&2 || true
  failed=1
fi
batch_maps=$(find "$out/native-batch" -type f | wc -l)
[ "$batch_maps" -gt 0 ] || { echo "web-compare: the batch wrote no maps" >&2; failed=1; }

# Refusals: a file that is no level, and a level given up on for its time limit; the same
# status and the same words on standard error.
refusals=(
  "$in/noise.lev"
  "$in/big.lev --time-limit 0.0000015"
)
for args in "${refusals[@]}"; do
  set +e
  # shellcheck disable=SC2086
  "$native" $args -o "$out/refused.bmp" 2>"$out/native.err"
  native_status=$?
  # shellcheck disable=SC2086
  "${node_render[@]}" $args -o "$out/refused.bmp" 2>"$out/node.err"
  node_status=$?
  set -e
  if [ "$native_status" = 0 ] || [ "$native_status" != "$node_status" ] ||
     ! cmp -s "$out/native.err" "$out/node.err"; then
    echo "web-compare: velmora-render $args: native status $native_status, Node $node_status" >&2
    diff "$out/native.err" "$out/node.err" >&2 || true
    failed=1
  fi
done

if [ "$failed" = 0 ]; then
  echo "web-compare: $compared maps (${#runs[@]} runs x bmp, png, svg, one into a pipe) and a batch of $batch_maps maps" \
    "byte-identical under Node and native; ${#refusals[@]} refusals alike"
fi
exit "$failed"
