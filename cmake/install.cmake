# What `cmake --install` lays out (CMAKE_INSTALL_PREFIX, DESTDIR):
#
#   bin/lumenar                      a relative link to the program below
#   <libdir>/lumenar/                the bundle as the build makes it: the
#     lumenar, lib/libapp.so,          program, its library, the library's
#     data/assets/graphics/,           images, the factory content and the
#     content/, app_icon.png           start-up icon
#   share/applications, share/metainfo, share/icons/hicolor, share/doc/lumenar
#
# The program takes its folder from /proc/self/exe, which the kernel gives
# with every link resolved: started through bin/lumenar it is still
# <libdir>/lumenar, where it finds its library, graphics and content/, and
# where the portable marker and the portable pointer file are looked for.
# Nothing goes to share/lumenar: under the prefix ~/.local that is the
# user's standard data folder, which a move of the data folder empties.

include(GNUInstallDirs)

set(LUMENAR_APPLICATION_ID "org.lumenar.Lumenar")
set(LUMENAR_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/lumenar" CACHE STRING
    "Folder of the installed program and its library, relative to the prefix")
set(lumenar_icon_theme_dir "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

install(TARGETS lumenar RUNTIME DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR})
install(TARGETS app LIBRARY DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR}/lib)
install(FILES ${LUMENAR_BUNDLE_DIR}/app_icon.png DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/graphics/ DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR}/data/assets/graphics)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/content/ DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR}/content)

# The desktop's own files, named after the application id that the program
# registers as its single instance and gives GLib as its program name (so
# also the window's class and, under Wayland, its app id).
set(lumenar_desktop_dir ${PROJECT_SOURCE_DIR}/assets/desktop)
install(FILES ${lumenar_desktop_dir}/${LUMENAR_APPLICATION_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${lumenar_desktop_dir}/${LUMENAR_APPLICATION_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${LUMENAR_APPLICATION_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${LUMENAR_APPLICATION_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon: the logo's drawing itself, and pictures of it at the usual sizes
# for desktops that draw no vector icons (256 is the program's start-up icon).
install(FILES ${PROJECT_SOURCE_DIR}/assets/graphics/LumenarAppLogo.svg
        DESTINATION ${lumenar_icon_theme_dir}/scalable/apps RENAME ${LUMENAR_APPLICATION_ID}.svg)
install(FILES ${LUMENAR_BUNDLE_DIR}/app_icon.png DESTINATION ${lumenar_icon_theme_dir}/256x256/apps
        RENAME ${LUMENAR_APPLICATION_ID}.png)
foreach(size 16 24 32 48 64 128 512)
  install(FILES ${lumenar_desktop_dir}/icons/lumenar_app_icon_${size}.png
          DESTINATION ${lumenar_icon_theme_dir}/${size}x${size}/apps RENAME ${LUMENAR_APPLICATION_ID}.png)
endforeach()
install(FILES ${lumenar_desktop_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian changelog of the release that the metainfo file names last,
# compressed as Debian keeps it (gzip -9n: no name, no time stamp).
file(STRINGS ${lumenar_desktop_dir}/${LUMENAR_APPLICATION_ID}.metainfo.xml.in lumenar_release_line
     REGEX "<release version=" LIMIT_COUNT 1)
string(REGEX MATCH "date=\"([0-9]+)-([0-9]+)-([0-9]+)\"" lumenar_release_date "${lumenar_release_line}")
if(NOT lumenar_release_date)
  message(FATAL_ERROR "the metainfo file names no release with a date")
endif()
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3} 12:00"
                OUTPUT_VARIABLE LUMENAR_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(LUMENAR_PACKAGE_MAINTAINER "Lumenar developers <packages@lumenar.org>" CACHE STRING
    "Name and address of the Debian package's maintainer")
configure_file(${lumenar_desktop_dir}/changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/desktop/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/desktop/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The program on the bin path: a relative link, made here and installed as
# a link, so that the tree works wherever it is installed.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE lumenar_bin_full)
cmake_path(ABSOLUTE_PATH LUMENAR_INSTALL_PROGRAM_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE lumenar_program_full)
file(RELATIVE_PATH lumenar_link_target "${lumenar_bin_full}" "${lumenar_program_full}/lumenar")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK "${lumenar_link_target}" ${CMAKE_BINARY_DIR}/install-link/lumenar SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-link/lumenar DESTINATION ${CMAKE_INSTALL_BINDIR})
