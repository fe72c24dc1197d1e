# CLI11 for the web build: the host's headers (see Web.cmake).
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_WEB_HOST_HEADERS})
endif()
