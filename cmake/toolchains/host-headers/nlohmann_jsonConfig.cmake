include(${CMAKE_CURRENT_LIST_DIR}/HostHeaders.cmake)
velmora_host_headers(nlohmann_json::nlohmann_json nlohmann)
