#pragma once

// Checks of the written documents through the document layer's own readers,
// and, where a reader has not landed yet, through the body formats' rules.
// Every check throws std::runtime_error with what is wrong.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

// The plain text of a version-2.0 verse payload, after checking it against
// the payload rules: known markers only, escapes only of braces, styles
// closed in order, notes with a caller and a first category of their family.
std::string plainTextOfPayloadV2(std::string_view payload);

struct EditionSummary {
  std::string editionKey{};
  std::string bodyVersion{};
  std::size_t verseCount = 0;
  // Verse key to plain text (UTF-8).
  std::map<std::int64_t, std::string> texts{};
  // Whether the program's own edition loader read it (false: the body was
  // checked against the format's rules by the converter).
  bool loadedByProgram = false;
};

EditionSummary checkEdition(const std::filesystem::path& path);

struct BookTableSummary {
  std::size_t bookCount = 0;
  std::size_t testamentCount = 0;
};

BookTableSummary checkBookTable(const std::filesystem::path& path, std::string_view language);

struct NotesSummary {
  std::string target{};
  std::size_t noteCount = 0;
};

// Every note names a verse of the edition and its anchor places in that
// verse's text.
NotesSummary checkNotes(const std::filesystem::path& path, const EditionSummary& edition);

}  // namespace lumenar
