# The header-only libraries of the host (Debian's CLI11 and nlohmann-json) for a cross build.
# Their own package files would put /usr/include on the cross compiler's include path, and with it
# the host's C library headers; so only each library's folder is linked into a folder of the
# build, which alone goes on the path.
function(velmora_host_headers target folder)
  set(dir ${CMAKE_BINARY_DIR}/host-headers)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: install the host's ${target} headers")
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK /usr/include/${folder} ${dir}/${folder} SYMBOLIC)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir})
  endif()
endfunction()
