# The Debian package, made by `cpack -G DEB` in the build folder (scripts/package
# does it in a build of its own). It holds what `cmake --install` lays out
# under /usr. Its library dependencies are computed by dpkg-shlibdeps from
# what the program and its library link; only what they open at run time is
# named here, and that too is looked up, not typed.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumenar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${LUMENAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMENAR_PACKAGE_MAINTAINER}")
# lumenar_<version>_<architecture>.deb, a native package: the tree is its
# own upstream.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMENAR_WEB_SITE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "search, read, cite and track your reading of the Bible")
# CPack puts the summary before it as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumenar searches, shows and quotes the Bible editions stored on the local
disk, in one window with tabs. It searches an edition for words or
references beside up to three more editions, reads a chapter at a time with
its footnotes and cross references, copies verses as quotations shaped by
citation and typography profiles, and tracks which chapters have been read.
.
The King James Version and the World English Bible come with the program;
further editions install from the module catalog. The interface speaks
English, French and Portuguese.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs on the staged files; the program's library is private
# to it, so no shlibs of its own are needed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# The Debian dependency that a shared object pulls in, as dpkg-shlibdeps
# would write it from the owning package's shlibs file: for the libraries the
# program opens itself, which dpkg-shlibdeps cannot see.
function(lumenar_debian_dependency_of_soname soname out)
  find_program(LUMENAR_DPKG_QUERY dpkg-query)
  if(NOT LUMENAR_DPKG_QUERY)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  find_file(path ${soname} PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /lib/${CMAKE_LIBRARY_ARCHITECTURE} NO_DEFAULT_PATH
            NO_CACHE)
  if(NOT path)
    message(FATAL_ERROR "${soname}, which the program opens at run time, is not installed")
  endif()
  execute_process(COMMAND ${LUMENAR_DPKG_QUERY} -S ${path} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  execute_process(COMMAND ${LUMENAR_DPKG_QUERY} --control-show ${package} shlibs
                  OUTPUT_VARIABLE shlibs COMMAND_ERROR_IS_FATAL ANY)
  # "libcurl.so.4" is listed as "libcurl 4 <dependency>".
  string(REGEX MATCH "^(.+)\\.so\\.([0-9]+)$" _ "${soname}")
  string(REGEX MATCH "(^|\n)${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ([^\n]+)" line "${shlibs}")
  if(NOT line)
    message(FATAL_ERROR "the shlibs file of ${package} does not list ${soname}")
  endif()
  set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# HTTPS (the module catalog and the update check) opens libcurl on first use;
# the icons GTK draws are SVG, read through the pixbuf loader of
# librsvg2-common, which GTK only recommends.
lumenar_debian_dependency_of_soname(libcurl.so.4 lumenar_curl_dependency)
set(lumenar_run_time_dependencies ${lumenar_curl_dependency} librsvg2-common)
list(JOIN lumenar_run_time_dependencies ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
