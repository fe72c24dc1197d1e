#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, makes a release build of the two
# programs under /usr (the package preset, without tests and benchmarks) and runs CPack, which
# leaves build/package/velmora_VERSION_ARCH.deb.
# Usage, as root or as a user who may use sudo: bash tools/package.sh
# (VELMORA_JOBS=N limits the build's parallel jobs)
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh package; else sudo bash tools/install-deps.sh package; fi

# The changelog's date is the last commit's rather than the build's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
# Debian's hardening, all of it (bind-now too): the flags dpkg-buildflags gives a package, less
# -g, whose debug information the package strips anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
rm -f build/package/velmora_*.deb
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package -j "${VELMORA_JOBS:-$(nproc)}"
cpack --preset package
deb=$(ls build/package/velmora_*.deb)
dpkg-deb --field "$deb"
echo "The package: $deb"
