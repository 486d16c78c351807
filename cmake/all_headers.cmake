# Every header of the library and of the program in one translation unit,
# compiled with the normal build: a header that clashes with another (two
# meanings of one name, a macro that breaks a later header) or that does not
# stand on its own includes fails here rather than in whichever file first
# happens to include both. The list is written at configure time, and only
# when it changes, so that an unchanged tree does not recompile it.
file(GLOB_RECURSE lumenar_all_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/runner/*.h)
list(SORT lumenar_all_headers)
set(lumenar_all_headers_content "// Generated at configure time by cmake/all_headers.cmake: every header of app/ and runner/.\n")
foreach(header IN LISTS lumenar_all_headers)
  string(APPEND lumenar_all_headers_content "#include \"${PROJECT_SOURCE_DIR}/${header}\"\n")
endforeach()
set(lumenar_all_headers_source ${CMAKE_BINARY_DIR}/generated/all_headers.cpp)
file(CONFIGURE OUTPUT ${lumenar_all_headers_source} CONTENT "${lumenar_all_headers_content}")

add_library(lumenar_all_headers OBJECT ${lumenar_all_headers_source})
target_link_libraries(lumenar_all_headers PRIVATE app_root lumenar_runner_core)
