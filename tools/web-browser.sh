#!/usr/bin/env bash
# The page in a real browser (tests/browser): Debian's chromium driven headless by puppeteer-core
# from npm (npm ci, from the committed lockfile), the page of build/web served on 127.0.0.1, held
# against the native velmora-render and velmora-examples of VELMORA_NATIVE_BUILD (tools/web.sh
# gives its build/web/native), or of build/debug, built here when missing.
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; else sudo bash tools/install-deps.sh; fi
jobs=${JOBS:-4}
native=${VELMORA_NATIVE_BUILD:-build/debug}
if [ ! -x "$native/src/cli/velmora-render" ] || [ ! -x "$native/tools/examples/velmora-examples" ]; then
  if [ "$native" != build/debug ]; then
    echo "web-browser: no velmora-render or velmora-examples in $native" >&2
    exit 1
  fi
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$jobs" --target velmora-render velmora-examples
fi
cd tests/browser
npm ci --no-audit --no-fund --loglevel=error
VELMORA_NATIVE_BUILD="$native" node --test
