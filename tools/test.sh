#!/usr/bin/env bash
# Installs what is missing, checks the code's layout (.clang-format), builds, and runs every test:
#   - the whole suite in a debug build under AddressSanitizer and UndefinedBehaviorSanitizer;
#   - the Debian package's release build, whose programs are the Linux side of what follows:
#     velmora-render on every bundled example under Valgrind's memcheck;
#   - the Windows build (tools/windows.sh): its tests under Wine, its maps against Linux's;
#   - the web build (tools/web.sh): the core's tests under Node with the software extended
#     arithmetic, Node's maps against Linux's, the page in a headless browser;
#   - last, the package installed into a fresh Debian 12 root (tools/package-test.sh).
# The plain debug and portable presets are for working on the code; CI leaves them out, as the
# sanitized suite and the web build cover what they test.
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
# Each step's start, and the time since the first, so that a slow step shows in the log.
begun=$SECONDS
step() { echo "== test.sh: $1 (at $((SECONDS - begun)) s)"; }
step "installing what is missing"
as_root bash tools/install-deps.sh
step "the layout"
bash tools/check-format.sh
jobs=$(nproc)
step "the suite under the sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset asan -j "$jobs"

step "the package's release build"
VELMORA_JOBS=$jobs bash tools/package.sh
linux=build/package/build
step "memcheck"
bash tools/memcheck-examples.sh "$linux"
step "the Windows build"
VELMORA_WINDOWS_PORTABLE=0 bash tools/windows.sh "$linux"
step "the web build"
JOBS=$jobs NATIVE=$linux bash tools/web.sh
step "the package in a fresh Debian 12 root"
as_root bash tools/package-test.sh build/package/velmora_*.deb
step "done"
