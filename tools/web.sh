#!/usr/bin/env bash
# The web build: installs what it needs (tools/web-deps.sh), builds zlib for wasm from Debian's
# source, then the core, velmora-render for Node, the core's tests and the page (index.html, its
# scripts and velmora-web.wasm) into build/web/ with Debian's emscripten, runs those tests under
# Node, and the page's tests in chromium (tools/web-browser.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/web-deps.sh; else sudo bash tools/web-deps.sh; fi
source tools/web-env.sh
jobs=${JOBS:-4}
bash tools/web-zlib.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
bash tools/web-browser.sh
