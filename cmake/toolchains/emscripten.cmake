# Debian's emscripten toolchain, with CMake's own checks compiled but not linked. A check that
# links makes emscripten build a second set of its system libraries (C++ without exceptions, C
# with assertions) that nothing of the project links: minutes of a small machine's first build.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
