# What `cmake --install` lays out (CMAKE_INSTALL_PREFIX, DESTDIR):
#
#   bin/lumenar                      a relative link to the program below
#   <libdir>/lumenar/                the program and its library, as the
#     lumenar, lib/libapp.so           build's bundle holds them
#   share/lumenar/                   what does not depend on the machine: the
#     data/assets/graphics/,           library's images, the factory content
#     content/, app_icon.png           and the start-up icon
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man1
#
# The program takes its folder from /proc/self/exe, which the kernel gives
# with every link resolved: started through bin/lumenar it is still
# <libdir>/lumenar, where it finds its library and where the portable marker
# and the portable pointer file are looked for; share/lumenar it reaches from
# there by the path the build configured (app/platform/bundle_layout.h).
#
# Under the prefix ~/.local, share/lumenar is the data folder of that home,
# which holds only the person's documents and which a move of the data folder
# empties: there the install puts the resources beside the program instead,
# where it looks first (cmake/install_for_prefix.cmake).

set(LUMENAR_APPLICATION_ID "org.lumenar.Lumenar")
set(lumenar_icon_theme_dir "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
set(lumenar_desktop_dir ${PROJECT_SOURCE_DIR}/assets/desktop)

install(TARGETS lumenar RUNTIME DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR})
install(TARGETS app LIBRARY DESTINATION ${LUMENAR_INSTALL_PROGRAM_DIR}/lib)

# What depends on the prefix given at install time (--prefix may differ from
# the configured one): where the resources go, and the program's absolute
# path in the desktop entry.
install(CODE "
  set(lumenar_source_dir \"${PROJECT_SOURCE_DIR}\")
  set(lumenar_bundle_dir \"${LUMENAR_BUNDLE_DIR}\")
  set(lumenar_program_dir \"${LUMENAR_INSTALL_PROGRAM_DIR}\")
  set(lumenar_resource_dir \"${LUMENAR_INSTALL_RESOURCE_DIR}\")
  set(lumenar_bin_dir \"${CMAKE_INSTALL_BINDIR}\")
  set(lumenar_applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(lumenar_desktop_entry \"${lumenar_desktop_dir}/${LUMENAR_APPLICATION_ID}.desktop\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_for_prefix.cmake\")
")

# The desktop's own files, named after the application id that the program
# registers as its single instance and gives GLib as its program name (so
# also the window's class and, under Wayland, its app id).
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
# The manual page names the release that the metainfo file names last.
file(STRINGS ${lumenar_desktop_dir}/${LUMENAR_APPLICATION_ID}.metainfo.xml.in lumenar_release_line
     REGEX "<release version=" LIMIT_COUNT 1)
if(NOT lumenar_release_line MATCHES "date=\"([0-9]+-[0-9]+-[0-9]+)\"")
  message(FATAL_ERROR "the metainfo file names no release with a date")
endif()
set(LUMENAR_RELEASE_DATE ${CMAKE_MATCH_1})
configure_file(${lumenar_desktop_dir}/lumenar.1.in ${CMAKE_BINARY_DIR}/desktop/lumenar.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/lumenar.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The program on the bin path: a relative link, made here and installed as
# a link, so that the tree works wherever it is installed.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE lumenar_bin_full)
cmake_path(ABSOLUTE_PATH LUMENAR_INSTALL_PROGRAM_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE lumenar_program_full)
file(RELATIVE_PATH lumenar_link_target "${lumenar_bin_full}" "${lumenar_program_full}/lumenar")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK "${lumenar_link_target}" ${CMAKE_BINARY_DIR}/install-link/lumenar SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-link/lumenar DESTINATION ${CMAKE_INSTALL_BINDIR})
