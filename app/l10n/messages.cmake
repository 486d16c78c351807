# The message tables become C++ sources at build time. l10n_generator checks the
# tables against each other and writes the MessageId enum, the accessors and one
# table per language into the build tree; a table that lacks a key of en.tsv,
# holds a key unknown to it, or uses other placeholders stops the build.
add_library(l10n_message_compiler STATIC
            ${PROJECT_SOURCE_DIR}/app/l10n/generator/message_catalog_compiler.cpp)
target_include_directories(l10n_message_compiler PUBLIC ${PROJECT_SOURCE_DIR}/app)
add_executable(l10n_generator ${PROJECT_SOURCE_DIR}/app/l10n/generator/l10n_generator_main.cpp)
target_link_libraries(l10n_generator PRIVATE l10n_message_compiler)

set(l10n_messages_dir ${PROJECT_SOURCE_DIR}/app/l10n/messages)
set(l10n_generated_root ${CMAKE_BINARY_DIR}/generated)
set(l10n_generated_dir ${l10n_generated_root}/l10n/generated)
file(GLOB l10n_tables CONFIGURE_DEPENDS ${l10n_messages_dir}/*.tsv ${l10n_messages_dir}/*/*)
# One source per language code that the tables name ("pt_BR.tsv" goes with
# pt); which languages exist is l10n/interface_languages.h's, which the
# generator checks the tables against.
set(l10n_generated_files ${l10n_generated_dir}/app_localizations_messages.h)
foreach(table IN LISTS l10n_tables)
  get_filename_component(table_name ${table} NAME_WE)
  if(table MATCHES "\\.tsv$" AND NOT table_name STREQUAL "invariant")
    string(REGEX REPLACE "_.*" "" table_language ${table_name})
    list(APPEND l10n_generated_files ${l10n_generated_dir}/app_localizations_${table_language}.cpp)
  endif()
endforeach()
list(REMOVE_DUPLICATES l10n_generated_files)
add_custom_command(
  OUTPUT ${l10n_generated_files}
  COMMAND l10n_generator ${l10n_messages_dir} ${l10n_generated_root}
  DEPENDS l10n_generator ${l10n_tables}
  COMMENT "Checking and compiling the message tables"
  VERBATIM)
target_sources(l10n PRIVATE ${l10n_generated_files})
target_include_directories(l10n PUBLIC ${l10n_generated_root})
