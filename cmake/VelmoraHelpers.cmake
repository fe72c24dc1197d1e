# Warnings for every target of the project.
function(velmora_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                           -Wno-sign-conversion)
    # GCC 12 warns of overlapping copies inside std::string's operator+ once it is inlined at
    # -O2 (a false positive fixed in GCC 13).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
endfunction()

# velmora_layer(NAME DEPS lower layers...): the library velmora_NAME of one layer from the *.cpp
# of the calling folder, its public headers in include/. What differs by system is in files of
# its own: NAME_win.cpp is built for Windows only, NAME_posix.cpp everywhere else.
function(velmora_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  add_library(velmora_${layer} STATIC ${sources})
  target_include_directories(velmora_${layer} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(velmora_${layer} PUBLIC ${ARG_DEPS})
  velmora_warnings(velmora_${layer})
endfunction()

# velmora_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... INTERNALS src/layer... LABELS fast|...)
# One GoogleTest binary, each test registered with ctest on its own. INTERNALS names the source
# folders whose internal headers the tests reach into.
function(velmora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INTERNALS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  foreach(dir ${ARG_INTERNALS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  velmora_warnings(${name})
  if(NOT ARG_LABELS)
    set(ARG_LABELS fast)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
