#!/usr/bin/env bash
# Installs what Velmora needs on Debian 12, as root, or with sudo. With no argument: everything
# to build, test, benchmark, fuzz and package. With "demo": only what the demo preset builds and
# runs. With "package": what tools/package.sh and tools/package-test.sh need. With "windows":
# what tools/windows.sh needs (the cross build, Wine, and the Linux velmora-render its maps are
# held against).
# Installs only the packages that are missing.
set -euo pipefail
demo=(cmake ninja-build g++ pkg-config libcli11-dev nlohmann-json3-dev qt6-base-dev libgl-dev zlib1g-dev
  libdeflate-dev)
# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies, reading the programs through
# file; lintian holds the package to Debian's conventions, and debootstrap makes the Debian root
# that tools/package-test.sh installs it into.
package=("${demo[@]}" dpkg-dev file debootstrap lintian)
# The cross build's compiler, its zlib, GoogleTest's source to build with it, and Wine to run the
# .exe (wine64 is the loader; wine the commands around it).
windows=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 wine)
packages=(
  "${package[@]}"
  "${windows[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
  xvfb xauth
  valgrind librsvg2-bin libexpat1-dev imagemagick
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin man-db groff-base
  emscripten node-acorn nodejs
  qt6-translations-l10n
  chromium
)
# npm for the browser tests' puppeteer-core: Debian's, unless a Node package that provides the
# command (and conflicts with Debian's npm) is installed already.
command -v npm >/dev/null || packages+=(npm)
case "${1:-}" in
  "") ;;
  demo) packages=("${demo[@]}") ;;
  package) packages=("${package[@]}") ;;
  windows) packages=("${demo[@]}" "${windows[@]}") ;;
  *) echo "Usage: bash $0 [demo|package|windows]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
