# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix-thread compilers, whose
# libstdc++ has std::thread). The programs and tests are linked statically (libgcc, libstdc++,
# winpthread, zlib), so each .exe runs as it is, under Wine or on Windows, with no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries and packages from the mingw-w64 root only; programs (the emulator, bash) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every test .exe (and the test discovery) runs through Wine, in a prefix of the build's own so
# that nothing of the user's Wine is touched. Debian's wine64 has its loader in /usr/lib/wine (the
# wine command is another package's). WINEDEBUG=-all: Wine's own notes would mix with the
# programs' standard error, which the tests read; no Mono or Gecko: their installers would ask.
find_program(VELMORA_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    ${VELMORA_WINE})

# CLI11 and nlohmann-json are header-only: the host's headers serve (host-headers/ says how).
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/host-headers CACHE PATH "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/host-headers CACHE PATH "")
