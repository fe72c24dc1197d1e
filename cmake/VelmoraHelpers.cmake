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

# The systems with sources of their own: a file <what>_<system>.cpp stands in for <what>.cpp
# when building for that system and is left out everywhere else. VELMORA_SYSTEM is the one
# built for, empty where the plain files serve.
set(VELMORA_SYSTEMS web)
if(EMSCRIPTEN)
  set(VELMORA_SYSTEM web)
else()
  set(VELMORA_SYSTEM "")
endif()

# velmora_system_sources(OUT files...): the files that the system built for compiles.
function(velmora_system_sources out)
  set(kept "")
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    get_filename_component(dir ${file} DIRECTORY)
    set(own_system "")
    foreach(system IN LISTS VELMORA_SYSTEMS)
      if(stem MATCHES "_${system}$")
        set(own_system ${system})
      endif()
    endforeach()
    if(own_system)
      if(own_system STREQUAL VELMORA_SYSTEM)
        list(APPEND kept ${file})
      endif()
    elseif(NOT (VELMORA_SYSTEM AND EXISTS ${dir}/${stem}_${VELMORA_SYSTEM}.cpp))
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
  if(EMSCRIPTEN)
    velmora_node_program(${name})
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS fast)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
