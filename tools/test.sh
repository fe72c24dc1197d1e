#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the debug build, the same with the
# software extended arithmetic in place of long double, the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then velmora-render on every bundled example
# under Valgrind's memcheck; then the web build (tools/web.sh): the core's tests under Node and
# Node's maps against the native ones.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; else sudo bash tools/install-deps.sh; fi
jobs=$(nproc)
for preset in debug portable asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs"
done
bash tools/memcheck-examples.sh build/debug
JOBS=$jobs bash tools/web.sh
