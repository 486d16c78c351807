#pragma once

// Compiles the message tables (app/l10n/messages/<area>/*.tsv) into C++ sources. The
// build runs it before compiling the l10n area, so a table that lacks a key, holds
// a key unknown to English, or uses other placeholders than English stops the
// build with a message naming the file and line.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "l10n/interface_languages.h"

namespace lumenar {

// The tables of an area: one per interface language, in the order of
// kInterfaceLanguages (English first, the reference), then the table of texts
// that every language shows unchanged.
using MessageTableId = std::size_t;
inline constexpr MessageTableId kEnglishTable = 0;
inline constexpr MessageTableId kInvariantTable = kInterfaceLanguageCount;
inline constexpr std::size_t kMessageTableCount = kInterfaceLanguageCount + 1;

// File name of a table in the messages folder ("en.tsv", "pt_BR.tsv", ...).
std::string messageTableFileName(MessageTableId table);

enum class PluralForm { zero, one, other };

// One piece of a decoded text: literal text, or a placeholder's name.
struct MessageSegment {
  bool placeholder = false;
  std::string text;
  bool operator==(const MessageSegment&) const = default;
};

// One line of a table: a key (with its plural form, if any) and its text.
struct MessageEntry {
  std::string key;  // without the form suffix
  std::optional<PluralForm> form;
  std::vector<MessageSegment> segments;
  int line = 0;
};

struct MessageTableSource {
  std::string displayName;  // used in diagnostics, e.g. the file's path
  std::string content;
};

// Parses one table. Problems are appended to errors as "name:line: message".
std::vector<MessageEntry> parseMessageTable(const MessageTableSource& source,
                                            std::vector<std::string>& errors);

enum class CompiledMessageKind { plain, formatted, plural };

// One message of the catalog, in enum order. A plural message occupies three
// consecutive ids (zero, one, other); languages without a zero form hold their
// other form in the zero slot.
struct CompiledMessage {
  std::string key;             // "searchSummaryTextSearch", "appTitle"
  CompiledMessageKind kind = CompiledMessageKind::plain;
  std::vector<std::string> parameters;  // accessor parameters, in order
  // Stored texts per interface language, in table order. Plain messages hold the
  // text itself; formatted and plural ones a pattern with {name} placeholders and
  // literal braces doubled. A plural message holds zero, one, other per language.
  std::array<std::vector<std::string>, kInterfaceLanguageCount> texts;
};

struct CompiledCatalog {
  std::vector<CompiledMessage> messages;
};

struct CatalogCompileResult {
  CompiledCatalog catalog;
  std::vector<std::string> errors;  // empty when the catalog is sound
};

// Checks one area's tables against each other and builds its catalog.
CatalogCompileResult compileMessageCatalog(
    const std::array<MessageTableSource, kMessageTableCount>& sources);

// One area: a folder of the messages folder with its tables, so that each
// screen's owner edits only its own files.
struct MessageArea {
  std::string name;  // the folder, for diagnostics
  std::array<MessageTableSource, kMessageTableCount> sources;
};

// Compiles every area and joins them in the given order. A key belongs to one
// area only.
CatalogCompileResult compileMessageAreas(const std::vector<MessageArea>& areas);

// Reads every area folder of the messages folder, in name order, and compiles
// them. A table that an area leaves out counts as empty; a table outside an area
// folder, or a file in an area that is not one of its tables, is an error.
CatalogCompileResult compileMessageFolder(const std::string& folder);

// The generated files, relative to the output folder, and their contents.
struct GeneratedFile {
  std::string relativePath;
  std::string content;
};
std::vector<GeneratedFile> renderMessageCatalog(const CompiledCatalog& catalog);

}  // namespace lumenar
