#!/usr/bin/env bash
# Shows the window under a virtual X server with a level and saves a picture of the whole screen
# as out/screenshot.png. Builds nothing: it runs a velmora built before.
#   tools/screenshot.sh [LEVEL]     (default examples/nested.lev)
#   VELMORA=path/to/velmora  WAIT=seconds before the picture (default 3)
# The virtual server runs no window manager, so the window shows without a frame.
set -euo pipefail
cd "$(dirname "$0")/.."

level=${1:-examples/nested.lev}
bin=${VELMORA:-}
if [ -z "$bin" ]; then
  for candidate in build/release/src/qt/velmora build/debug/src/qt/velmora build/*/src/qt/velmora; do
    if [ -x "$candidate" ]; then bin=$candidate; break; fi
  done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
  echo "velmora is not built; build it first or set VELMORA=path/to/velmora" >&2
  exit 1
fi
if [ ! -f "$level" ]; then
  echo "no such file: $level" >&2
  exit 1
fi
for tool in xvfb-run import; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xvfb and imagemagick)" >&2
    exit 1
  fi
done

mkdir -p out
shot=$(pwd)/out/screenshot.png
rm -f "$shot"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" "$2" &
  pid=$!
  sleep "$3"
  import -window root "$4"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' screenshot "$bin" "$level" "${WAIT:-3}" "$shot"
echo "$shot"
