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

# What differs by system is in files of its own. <what>_posix.cpp and <what>_win.cpp are built
# beside <what>.cpp, each for its systems; the web build is POSIX too, but where it has a
# <what>_web.cpp, that file stands in for both <what>.cpp and <what>_posix.cpp.
# velmora_system_sources(OUT files...): the files that the system built for compiles.
function(velmora_system_sources out)
  set(kept "")
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    get_filename_component(dir ${file} DIRECTORY)
    if(stem MATCHES "^(.+)_win$")
      set(keep ${WIN32})
    elseif(stem MATCHES "^(.+)_web$")
      set(keep ${EMSCRIPTEN})
    elseif(stem MATCHES "^(.+)_posix$")
      set(keep TRUE)
      if(WIN32 OR (EMSCRIPTEN AND EXISTS ${dir}/${CMAKE_MATCH_1}_web.cpp))
        set(keep FALSE)
      endif()
    else()
      set(keep TRUE)
      if(EMSCRIPTEN AND EXISTS ${dir}/${stem}_web.cpp)
        set(keep FALSE)
      endif()
    endif()
    if(keep)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# velmora_layer(NAME DEPS lower layers...): the library velmora_NAME of one layer from the *.cpp
# of the calling folder (those of the system built for), its public headers in include/.
function(velmora_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  velmora_system_sources(sources ${sources})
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
  # In a cross build (Windows, the web) the tests check libraries that keep their full
  # optimisation; the tests' own code is compiled quickly.
  if(CMAKE_CROSSCOMPILING)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS fast)
  endif()
  if(EMSCRIPTEN)
    # One Node process a binary: each process compiles the whole module again, which for every
    # test on its own would take longer than the tests.
    velmora_node_program(${name})
    velmora_web_quick_link(${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    return()
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
