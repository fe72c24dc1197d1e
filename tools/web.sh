#!/usr/bin/env bash
# The web build, from nothing to tested, in build/web/ (delete it for a clean build; emscripten's
# cache of system libraries is kept there too, built on first use):
#  - installs what is missing (tools/install-deps.sh: emscripten, node-acorn, nodejs, googletest);
#  - zlib for wasm from Debian's source package (tools/web-zlib.sh);
#  - the web preset: the core, velmora-render.js for Node and the core's tests, run under Node;
#  - a native release build of velmora-render (build/web/native) and the byte comparison of
#    the maps of the two (tools/web-compare.sh);
#  - the size and drawing time figures (tools/web-bench.sh);
#  - the page (index.html, its scripts and velmora-web.wasm, which the web preset builds) in
#    chromium, held against the native maps (tools/web-browser.sh).
# JOBS (default: the cores there are) bounds the parallel jobs. NATIVE=DIR compares with a
# native build there is already (tools/test.sh gives the package's release build) and skips the
# figures.
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; else sudo bash tools/install-deps.sh; fi
source tools/web-env.sh
jobs=${JOBS:-$(nproc)}
start=$SECONDS
step() { echo "web: $1 ($((SECONDS - start)) s)"; }

# emscripten builds the system libraries a link needs into its cache the first time; a small
# program that throws and catches links against the same ones the project does.
step "emscripten's system libraries in $EM_CACHE"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <iostream>\nint main() { try { throw 1; } catch (int) {} std::cout << "ok\\n"; }\n' \
  >"$probe/probe.cpp"
em++ -O2 -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node \
  "$probe/probe.cpp" -o "$probe/probe.js"
[ "$(node --no-experimental-fetch "$probe/probe.js")" = ok ]

step "zlib for wasm"
bash tools/web-zlib.sh
step "the web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
step "the core's tests under Node"
ctest --preset web -j "$jobs"

if [ -n "${NATIVE:-}" ]; then
  native=$NATIVE
else
  native=build/web/native
  step "the native velmora-render to compare with"
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_WINDOW=OFF \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$native" -j "$jobs" --target velmora-render velmora-examples velmora-draw-time
fi
step "Node's maps against the native ones in $native"
bash tools/web-compare.sh "$native"
if [ -z "${NATIVE:-}" ]; then
  step "size and speed"
  bash tools/web-bench.sh "$native"
fi
step "the page in chromium"
VELMORA_NATIVE_BUILD=$native JOBS=$jobs bash tools/web-browser.sh
step "done"
