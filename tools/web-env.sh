# Sourced by the web build's scripts: what Debian's emscripten needs in the environment, the same
# that the web preset sets for cmake, ctest and the build.
# Its system libraries are built into a cache of the build's own on first use (Debian's cache is
# read-only, shipped without them), so neither the home folder nor /usr is written.
export EM_CACHE="${EM_CACHE:-$PWD/build/web/em-cache}"
export EM_FROZEN_CACHE=""
# emscripten's JavaScript steps load acorn from Debian's folder of Node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# emscripten builds its system libraries on every core unless told.
export EMCC_CORES="${EMCC_CORES:-${JOBS:-$(nproc)}}"
