#!/usr/bin/env bash
# Installs what the web build (tools/web.sh) needs on Debian 12, as root: emscripten and the
# JavaScript parser it runs under Node, Node itself, GoogleTest's source to build for wasm, and
# what the native build it compares against needs (tools/install-deps.sh). Only what is missing.
set -euo pipefail
packages=(emscripten node-acorn nodejs googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
