// What the tests cannot set up, or the system cannot do, in the wasm build, where files are
// emscripten's emulation over Node's: each skip says which.
#pragma once

#include <gtest/gtest.h>

namespace velmora {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInWasm = true;
#else
inline constexpr bool kInWasm = false;
#endif

inline constexpr const char* kNoFileLocks =
    "wasm: emscripten's flock succeeds without locking and there is no fork, so nothing holds a "
    "file against another opener";
inline constexpr const char* kNoSpecialFiles =
    "wasm: emscripten's file system over Node makes no FIFOs or device nodes";
inline constexpr const char* kNoUserRights =
    "wasm: emscripten's access() answers from the mode bits, not for the user running Node";

}  // namespace velmora

// Ends the test as skipped in the wasm build, with the reason.
#define VELMORA_SKIP_IN_WASM(reason) \
  if (::velmora::kInWasm) GTEST_SKIP() << (reason)
