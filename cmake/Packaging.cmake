# The Debian package (cpack -G DEB): the install tree under /usr as one package "velmora", its
# library dependencies computed by dpkg-shlibdeps from the programs themselves. The caches of
# file types, launchers and icons are rebuilt by the triggers of shared-mime-info,
# desktop-file-utils and the icon themes, so the package has no maintainer scripts and nothing
# of it is left to clean up after a purge.
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <velmora@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "overview maps of Elasto Mania and Across levels")
# Paragraphs apart by an empty line; CPack indents them as the Description field wants.
# (No double quotes: they do not survive CPack's lists.)
set(CPACK_PACKAGE_DESCRIPTION [=[
Velmora draws the whole of a level of the motorbike games Elasto Mania and
Across as one map: its polygons filled as sky and ground, its flowers, apples
and killers, and the bike's start; a replay adds the path the bike took. It
reads every level layout of both games.

The package holds the Qt window velmora, which saves maps as bitmaps, and the
command-line renderer velmora-render, which writes bitmap, PNG and SVG maps of
single files or whole level packs, and draws the thumbnails of level files in
file managers.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# What Debian's conventions want beside the install tree: compressed man pages, the copyright
# file and a changelog in the package's doc folder. They are the component "debian", which a
# plain cmake --install leaves out (it stays the freedesktop layout); CPack installs it after
# everything else, so that its script finds the man pages in the staging tree.
# The changelog's date is the time of the configure, or SOURCE_DATE_EPOCH's.
string(TIMESTAMP VELMORA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog
        DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "set(VELMORA_DEBIAN_GZIP \"${CMAKE_INSTALL_MANDIR}/man1/velmora-render.1;${doc_dir}/changelog\")"
        COMPONENT debian EXCLUDE_FROM_ALL)
if(VELMORA_BUILD_WINDOW)
  install(CODE "list(APPEND VELMORA_DEBIAN_GZIP ${CMAKE_INSTALL_MANDIR}/man1/velmora.1)"
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/DebianGzip.cmake COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
