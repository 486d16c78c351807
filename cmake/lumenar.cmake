# Sanitizer and fuzzing builds. LUMENAR_SANITIZE takes what -fsanitize takes
# ("address,undefined", "thread"); every target is built and linked with it.
# Any finding stops the program, so a test that meets one fails. Every
# executable gets the runtimes' default options and the leak suppressions of
# cmake/sanitizers/.
if(LUMENAR_SANITIZE)
  add_compile_options(-fsanitize=${LUMENAR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LUMENAR_SANITIZE})
  add_library(lumenar_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizers/default_options.cpp)
  target_compile_definitions(lumenar_sanitizer_options PRIVATE
    LUMENAR_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/sanitizers/suppressions.txt")
  link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:lumenar_sanitizer_options>")
endif()

# The fuzz harnesses (fuzz/) need clang's libFuzzer. All code is built with
# its coverage instrumentation; only the harnesses link the fuzzer's main.
if(LUMENAR_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMENAR_BUILD_FUZZ needs clang (CXX=clang++-16); this is ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

# One static library per area. Sources are the .cpp files of the listed folders
# (not recursive), so adding a file needs no edit here.
#
# Logic areas get no GTK, GLib or gtkmm include path: a GTK include in a core
# or logic folder fails to build. Only areas marked UI may link the toolkit.
set_property(GLOBAL PROPERTY LUMENAR_UI_AREAS "")

# Precompiled headers: the standard library headers most sources include,
# and for UI targets the gtkmm headers that nearly every widget and screen
# pulls in. Parsing gtkmm takes several seconds per source, which made up a
# large share of a clean build. The headers are only pre-parsed: every source
# still names its own includes, and the include check reads those.
option(LUMENAR_PRECOMPILED_HEADERS "Precompile the headers most sources include" ON)
if(LUMENAR_PRECOMPILED_HEADERS)
  # A precompiled header the compiler cannot use is a warning, not a quiet
  # slow build.
  add_compile_options(-Winvalid-pch)
endif()
set(LUMENAR_STD_PCH <algorithm> <cstdint> <functional> <map> <memory> <optional> <set> <string>
    <string_view> <unordered_map> <utility> <vector>)
set(LUMENAR_UI_PCH <gdk/gdkkeysyms.h> <glibmm/main.h> <gtkmm/box.h> <gtkmm/button.h> <gtkmm/entry.h>
    <gtkmm/label.h> <gtkmm/scrolledwindow.h> <gtkmm/window.h>)

# The precompiled headers are made once per kind of target and shared: a
# library or a test, with or without the toolkit. Each kind has a donor
# target built from an empty source with the same compile flags as the
# targets that take its headers (a precompiled header made with other
# flags, -fPIC against -fPIE or without -pthread, is silently skipped).
# Made per target instead, they were a sixth of a clean build's work.
function(_lumenar_pch_donor donor)
  cmake_parse_arguments(P "UI;TEST" "" "" ${ARGN})
  if(TARGET ${donor})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers' donor: no code of its own.\n")
  if(P_TEST)
    add_executable(${donor} EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${donor} PRIVATE GTest::gmock GTest::gtest_main)
  else()
    add_library(${donor} STATIC EXCLUDE_FROM_ALL ${source})
  endif()
  set(headers ${LUMENAR_STD_PCH})
  if(P_UI)
    target_link_libraries(${donor} PRIVATE PkgConfig::GTKMM)
    list(APPEND headers ${LUMENAR_UI_PCH})
  endif()
  if(P_TEST)
    list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

# Gives target the precompiled headers: the standard ones, with UI the
# toolkit's, with TEST GoogleTest's.
function(lumenar_precompile_headers target)
  cmake_parse_arguments(P "UI;TEST" "" "" ${ARGN})
  if(NOT LUMENAR_PRECOMPILED_HEADERS)
    return()
  endif()
  set(donor lumenar_pch)
  set(kinds)
  if(P_UI)
    string(APPEND donor _ui)
    list(APPEND kinds UI)
  endif()
  if(P_TEST)
    string(APPEND donor _test)
    list(APPEND kinds TEST)
  endif()
  _lumenar_pch_donor(${donor} ${kinds})
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
set_property(GLOBAL PROPERTY LUMENAR_LAYER_LINES "")

# Records what the include check (lumenar_write_layer_check) needs of a target:
# the folders of its sources and the targets it depends on.
function(lumenar_record_layer kind name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  list(JOIN L_DIRS "," dirs)
  list(JOIN L_DEPS "," deps)
  set_property(GLOBAL APPEND PROPERTY LUMENAR_LAYER_LINES "${kind}|${name}|${dirs}|${deps}")
endfunction()

function(lumenar_area target)
  cmake_parse_arguments(A "UI" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT A_UI)
    get_property(ui GLOBAL PROPERTY LUMENAR_UI_AREAS)
    foreach(dep IN LISTS A_DEPS)
      if(dep IN_LIST ui OR dep MATCHES "^PkgConfig::(GTK|GTKMM|GLIB)")
        message(FATAL_ERROR "logic area ${target} must not depend on the UI target ${dep}")
      endif()
    endforeach()
  endif()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    if(A_UI)
      lumenar_precompile_headers(${target} UI)
    else()
      lumenar_precompile_headers(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${target} ${scope} ${A_DEPS})
  lumenar_record_layer(area ${target} DIRS ${A_DIRS} DEPS ${A_DEPS})
  if(A_UI)
    target_link_libraries(${target} ${scope} PkgConfig::GTKMM)
    set_property(GLOBAL APPEND PROPERTY LUMENAR_UI_AREAS ${target})
  endif()
endfunction()

# A feature folder splits in two areas: its logic (providers, models,
# repositories) and its UI (widgets, screens).
function(lumenar_feature name)
  cmake_parse_arguments(F "" "" "DEPS;UI_DEPS" ${ARGN})
  set(base app/features/${name})
  lumenar_area(features_${name} DIRS ${base}/providers ${base}/models ${base}/repositories DEPS ${F_DEPS})
  lumenar_area(features_${name}_ui UI DIRS ${base}/widgets ${base}/screens ${base}
               DEPS features_${name} ${F_UI_DEPS})
endfunction()

# One test executable per area: every .cpp under the listed test folders.
# PROPERTIES are set on each of its tests (LABELS gui, say).
function(lumenar_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS;PROPERTIES" ${ARGN})
  set(srcs)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  lumenar_record_layer(test ${name} DIRS ${T_DIRS} DEPS ${T_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  # A test of a UI area (or of the whole library, or of the runner, which
  # speaks GTK's C interface) sees the toolkit's headers and flags.
  get_property(ui GLOBAL PROPERTY LUMENAR_UI_AREAS)
  set(ui_test OFF)
  foreach(dep IN LISTS T_DEPS)
    set(dep_links)
    if(TARGET ${dep})
      get_target_property(dep_links ${dep} LINK_LIBRARIES)
    endif()
    if(dep IN_LIST ui OR "${dep_links}" MATCHES "PkgConfig::(GTK|GTKMM|GLIB)")
      set(ui_test ON)
    endif()
  endforeach()
  if(ui_test)
    lumenar_precompile_headers(${name} UI TEST)
  else()
    lumenar_precompile_headers(${name} TEST)
  endif()
  target_compile_definitions(${name} PRIVATE LUMENAR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                             LUMENAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# The include check: every area includes only headers of the areas it reaches
# through its dependencies, and every test only those of the areas it links.
# It runs with every build and fails it.
function(lumenar_write_layer_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(lines GLOBAL PROPERTY LUMENAR_LAYER_LINES)
  list(JOIN lines "\n" text)
  set(manifest ${CMAKE_BINARY_DIR}/layer_manifest.txt)
  file(GENERATE OUTPUT ${manifest} CONTENT "${text}\n")
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_area_includes.py)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
       ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp
       ${PROJECT_SOURCE_DIR}/runner/*.h ${PROJECT_SOURCE_DIR}/runner/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} ${manifest} ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${manifest} ${checked}
    COMMENT "Checking that includes follow the areas' dependencies")
  add_custom_target(layer_check ALL DEPENDS ${stamp})
  set(LUMENAR_LAYER_MANIFEST ${manifest} PARENT_SCOPE)
  set(LUMENAR_LAYER_SCRIPT ${script} PARENT_SCOPE)
endfunction()
