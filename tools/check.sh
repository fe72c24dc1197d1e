#!/usr/bin/env bash
# The quick check while working on the code: the debug build (build/debug) and every test but
# the desktop's, which install the tree and check its files (tools/test.sh runs them, under the
# sanitizers, with everything else). Needs what tools/install-deps.sh installs; installs nothing.
# Under a minute from a clean tree on 8 cores (49 s, with the machine busy), seconds after a
# small change.
#   bash tools/check.sh [CTEST_ARGS...]     e.g. -R Svg; JOBS=N for the build and the tests (8)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
jobs=${JOBS:-8}
begun=$SECONDS
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset debug -j "$jobs" -LE desktop "$@"
echo "check.sh: built and tested in $((SECONDS - begun)) s"
