#!/usr/bin/env bash
# Installs what Velmora needs on Debian 12, as root, or with sudo. With no argument: everything
# to build, test, benchmark and fuzz. With "demo": only what the demo preset builds and runs.
# Installs only the packages that are missing.
set -euo pipefail
demo=(cmake ninja-build g++ pkg-config libcli11-dev nlohmann-json3-dev qt6-base-dev libgl-dev zlib1g-dev)
packages=(
  "${demo[@]}"
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth
  valgrind librsvg2-bin libexpat1-dev imagemagick
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin man-db groff-base
  emscripten node-acorn nodejs
  chromium
)
# npm for the browser tests' puppeteer-core: Debian's, unless a Node package that provides the
# command (and conflicts with Debian's npm) is installed already.
command -v npm >/dev/null || packages+=(npm)
case "${1:-}" in
  "") ;;
  demo) packages=("${demo[@]}") ;;
  *) echo "Usage: bash $0 [demo]" >&2; exit 2 ;;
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
