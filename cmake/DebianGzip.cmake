# Part of the Debian package's install: compresses the files VELMORA_DEBIAN_GZIP names (paths
# below the prefix) as Debian's tools do, gzip -9n: no file name or time inside.
foreach(file ${VELMORA_DEBIAN_GZIP})
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}")
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${path} failed")
  endif()
endforeach()
