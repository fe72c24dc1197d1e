# The WebAssembly build with Debian's emscripten (the web preset): the core and the map formats
# single-threaded, velmora-render and the core's tests as programs for Node on the host's files.

# C++ exceptions carry every refusal of bad input, and emscripten turns their catching off unless
# asked; wasm's own exceptions are smaller and faster than the JavaScript ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB)

# Two library pieces that emscripten's libc++ 13 lacks (see the header).
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/libcxx_compat.h")

# A build run without the preset (cmake --build build/web) gets the environment the preset gives:
# the build's own cache of emscripten's libraries, and Debian's Node modules for its JavaScript.
set(VELMORA_WEB_ENV "EM_CACHE=$ENV{EM_CACHE}" "EM_FROZEN_CACHE=" "NODE_PATH=$ENV{NODE_PATH}")
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${VELMORA_WEB_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${VELMORA_WEB_ENV})

# velmora_node_program(TARGET): TARGET runs under Node, on the host's own files, and its exit
# status is the program's.
function(velmora_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()

# Header-only libraries are the host's (the same headers serve any target), seen through a folder
# of their own so that the rest of /usr/include stays out of the wasm build.
set(VELMORA_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELMORA_WEB_HOST_HEADERS})
foreach(dir CLI nlohmann)
  file(CREATE_LINK /usr/include/${dir} ${VELMORA_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/web)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/web)

# zlib built for wasm from Debian's source by tools/web-zlib.sh.
set(VELMORA_WEB_ZLIB ${CMAKE_BINARY_DIR}/zlib)
if(NOT EXISTS ${VELMORA_WEB_ZLIB}/lib/libz.a)
  message(FATAL_ERROR "No zlib for wasm in ${VELMORA_WEB_ZLIB}: run tools/web-zlib.sh first "
                      "(tools/web.sh does)")
endif()
set(ZLIB_ROOT ${VELMORA_WEB_ZLIB})
list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_WEB_ZLIB})

# velmora_web_gtest(): GoogleTest built for wasm from Debian's source (it names its targets
# GTest::gtest and GTest::gtest_main itself).
function(velmora_web_gtest)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()
