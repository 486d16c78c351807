# Runs while installing (included by cmake_install.cmake, see
# cmake/install.cmake), when the prefix is known: CMAKE_INSTALL_PREFIX is the
# one `cmake --install --prefix` gives, DESTDIR the staging folder if any.
# Lays out the resources and writes the desktop entry with the program's
# absolute path.

set(lumenar_prefix "${CMAKE_INSTALL_PREFIX}")

# The resources go to share/lumenar under the prefix, unless that is the data
# folder of the home that installs (the prefix ~/.local): they then go beside
# the program, which looks there first. A staged install (DESTDIR) is never
# that folder.
set(lumenar_resources "${lumenar_prefix}/${lumenar_resource_dir}")
if("$ENV{DESTDIR}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "")
  file(REAL_PATH "${lumenar_resources}" lumenar_resources_real)
  file(REAL_PATH "$ENV{HOME}/.local/share/lumenar" lumenar_home_data_real)
  if(lumenar_resources_real STREQUAL lumenar_home_data_real)
    message(STATUS "${lumenar_resources} is the data folder of $ENV{HOME}: "
                   "the program's graphics and factory content go beside the program")
    set(lumenar_resources "${lumenar_prefix}/${lumenar_program_dir}")
  endif()
endif()
file(INSTALL DESTINATION "${lumenar_resources}/data/assets" TYPE DIRECTORY
     FILES "${lumenar_source_dir}/assets/graphics")
file(INSTALL DESTINATION "${lumenar_resources}" TYPE DIRECTORY FILES "${lumenar_source_dir}/assets/content")
file(INSTALL DESTINATION "${lumenar_resources}" TYPE FILE FILES "${lumenar_bundle_dir}/app_icon.png")

# The desktop entry starts the program by its absolute path: a prefix whose
# bin/ is not on the desktop's PATH (~/.local/bin often is not) still starts
# from the menu. Quoted as the desktop entry format asks when the path holds
# a reserved character, then escaped as its string values are.
set(lumenar_exec "${lumenar_prefix}/${lumenar_bin_dir}/lumenar")
cmake_path(NORMAL_PATH lumenar_exec)
string(REPLACE "%" "%%" lumenar_exec "${lumenar_exec}")
if(lumenar_exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" lumenar_exec "${lumenar_exec}")
  endforeach()
  set(lumenar_exec "\"${lumenar_exec}\"")
  string(REPLACE "\\" "\\\\" lumenar_exec "${lumenar_exec}")
endif()
file(READ "${lumenar_desktop_entry}" lumenar_entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${lumenar_exec}" lumenar_entry "${lumenar_entry}")
cmake_path(GET lumenar_desktop_entry FILENAME lumenar_entry_name)
set(lumenar_entry_file "$ENV{DESTDIR}${lumenar_prefix}/${lumenar_applications_dir}/${lumenar_entry_name}")
message(STATUS "Installing: ${lumenar_entry_file}")
file(WRITE "${lumenar_entry_file}" "${lumenar_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${lumenar_prefix}/${lumenar_applications_dir}/${lumenar_entry_name}")
