#pragma once

// Module ids name the documents that can be downloaded into the bibles
// folder: a kind's prefix and a non-empty rest, case-sensitive.
//   bible:<edition key>          an edition
//   bible-books:<books stem>     a shared book-name table, bible-books.<stem>.ormax
//   bible-notes:<edition key>    the notes of an edition

#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// In this order; it is also the kind order of the module manager's rows.
enum class ModuleKind { bible, bibleBooks, bibleNotes };

// The document type: "bible", "bible-books", "bible-notes".
std::string_view moduleKindType(ModuleKind kind);
// The id prefix: the document type followed by ":".
std::string_view moduleKindPrefix(ModuleKind kind);
// The kind of a document type, exactly as written; none for any other text.
std::optional<ModuleKind> moduleKindFromType(std::string_view type);

struct ParsedModuleId {
  ModuleKind kind;
  std::string rest;

  bool operator==(const ParsedModuleId&) const = default;
};

// The trimmed text split at the first prefix it starts with ("bible:" is
// tried first); none for an empty text, an unknown prefix or an empty rest.
std::optional<ParsedModuleId> parseModuleId(std::string_view text);

// The kind's prefix followed by the rest, unchanged.
std::string moduleId(ModuleKind kind, std::string_view rest);

// The language tag that opens an id's rest, in lower case: the rest up to
// its first ".", when that is two ASCII letters optionally followed by "-"
// and 2 to 8 ASCII letters or digits (bible:pt-BR.xyz gives pt-br).
std::optional<std::string> languageTagFromModuleId(std::string_view id);

// The stem of an install name "bible-books.<stem>.ormax" (possibly empty);
// none for any other name. Case-sensitive.
std::optional<std::string> bibleBooksStemFromInstallName(std::string_view name);

}  // namespace lumenar
