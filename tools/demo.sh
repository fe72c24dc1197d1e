#!/usr/bin/env bash
# Velmora in one go: installs what is missing, builds the two programs (the demo preset, without
# tests and benchmarks), draws three maps of the bundled examples into out/, and, when a display is
# present, opens the window on one of them.
# Usage, as root or as a user who may use sudo: bash tools/demo.sh
# (VELMORA_JOBS=N limits the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh demo; else sudo bash tools/install-deps.sh demo; fi

jobs=${VELMORA_JOBS:-$(nproc)}
cmake --preset demo >/dev/null
cmake --build --preset demo -j "$jobs"

render=build/demo/src/cli/velmora-render
window=build/demo/src/qt/velmora
mkdir -p out

echo
echo "A level with islands, caves and rocks nested four deep, every object kind and gravity:"
"$render" examples/nested.lev --arrows -o out/nested.bmp
echo "A version 131 replay; its level ride131.lev is found beside it by the name it stores:"
"$render" --replay examples/ride131.rec -o out/ride131.bmp
echo "The same level in the colours of examples/example.lgr:"
"$render" examples/nested.lev --lgr examples/example.lgr -o out/nested-lgr.bmp

# Under sudo the maps and the build belong to the one who asked for them.
if [ -n "${SUDO_USER:-}" ] && [ "$(id -u)" = 0 ]; then chown -R "$SUDO_USER": out build/demo || true; fi

echo
echo "The maps are in $root/out/:"
ls -l out/nested.bmp out/ride131.bmp out/nested-lgr.bmp

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -x "$window" ]; then
    echo "Opening the window on examples/nested.lev."
    "$window" examples/nested.lev >/dev/null 2>&1 &
  else
    echo "The window was not built (Qt 6 missing?); the maps above are all there is."
  fi
else
  echo "No display: the window is not opened. With one, run $window examples/nested.lev"
fi
