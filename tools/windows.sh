#!/usr/bin/env bash
# The Windows build, checked on Linux: installs what is missing, cross-compiles the core,
# velmora-render and their tests with mingw-w64 into build/windows, runs the tests under Wine,
# and holds the Windows velmora-render's maps against the Linux one's, byte for byte: the
# Windows build as it is (long double, which mingw-w64 makes the x87's 80-bit format) and one
# with the software extended arithmetic (build/windows-portable).
#   bash tools/windows.sh [LINUX_BUILD_DIR]
# VELMORA_WINDOWS_PORTABLE=0 leaves out the second build (CI does: the web build's maps check the
# software arithmetic against Linux's already).
# LINUX_BUILD_DIR: a Linux build with velmora-render and velmora-examples; by default
# build/debug when it has them, else build/demo, which is built for it.
set -euo pipefail
# Wine converts file names (the tests' Cyrillic ones among them) to UTF-16 by the locale: one
# that holds every name, whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh windows; else sudo bash tools/install-deps.sh windows; fi
jobs=$(nproc)

linux=${1:-}
if [ -z "$linux" ]; then
  linux=build/debug
  if [ ! -x "$linux/src/cli/velmora-render" ] || [ ! -x "$linux/tools/examples/velmora-examples" ]; then
    linux=build/demo
    cmake --preset demo >/dev/null
    cmake --build build/demo -j "$jobs" --target velmora-render velmora-examples
  fi
fi

# Debian's wine64 is the loader in /usr/lib/wine; wine (another package) the command around it.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINE=$wine
# Headless: no display, so no window and no dialog that could wait; no Mono or Gecko installer;
# none of Wine's notes among the programs' messages.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=$PWD/build/windows/wine

# What the tests find on each side: which arithmetic the Windows build's Extended is.
mant=$(printf '#include <cfloat>\nLDBL_MANT_DIG\n' | x86_64-w64-mingw32-g++-posix -E -P -x c++ - | tail -1)
echo "windows: mingw-w64's long double has a ${mant}-bit significand:" \
  "$([ "$mant" = 64 ] && echo "Extended is long double (x87)" || echo "Extended is the software type")"

cmake --preset windows >/dev/null
# The prefix is made before the build, whose test discovery already runs the tests' .exe; the
# server that made it is let finish, which writes its registry.
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
# One Wine server for the whole run instead of one per program, ended when the run ends. Its
# services (rpcss, plugplay and the like) are started now, holding nothing of ours: started by a
# test's discovery they would hold its output pipe open, and CMake would wait on it to the
# timeout.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot >/dev/null 2>&1

cmake --build --preset windows -j "$jobs"
# Each .exe waits for Wine more than for a core. Under load Wine now and then fails to start a
# program at all (the test ends at once, with no output): such a test is run again, up to twice.
ctest --preset windows -j $((2 * jobs)) --repeat until-pass:3

windows_renders=(build/windows/src/cli/velmora-render.exe)
if [ "${VELMORA_WINDOWS_PORTABLE:-1}" != 0 ]; then
  cmake --preset windows-portable >/dev/null
  cmake --build --preset windows-portable -j "$jobs"
  windows_renders+=(build/windows-portable/src/cli/velmora-render.exe)
fi
bash tools/compare-windows-maps.sh "$linux/src/cli/velmora-render" "$linux/tools/examples/velmora-examples" \
  "${windows_renders[@]}"
