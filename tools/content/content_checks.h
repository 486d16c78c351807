#pragma once

// Checks of the written documents through the program's own readers. Every
// check throws std::runtime_error (or the reader's error) with what is wrong.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

struct EditionSummary {
  std::string editionKey{};
  std::string bodyVersion{};
  std::size_t verseCount = 0;
  // Verse key to plain text (UTF-8).
  std::map<std::int64_t, std::string> texts{};
  std::size_t headingCount = 0;
  std::size_t scriptureNoteCount = 0;
};

// Loads the edition with OrmaxBible and checks that every verse is spaced as
// print is: no doubled space and no space before . , ; : ! or ?.
EditionSummary checkEdition(const std::filesystem::path& path);

struct BookTableSummary {
  std::size_t bookCount = 0;
  std::size_t testamentCount = 0;
};

// Loads the table with OrmaxBibleBooks: 66 books, each with a name, an
// abbreviation and one of the table's testaments; merged over the built-in
// table as a shared table, every book keeps at least one abbreviation of its
// own.
BookTableSummary checkBookTable(const std::filesystem::path& path, std::string_view language);

struct NotesSummary {
  std::string target{};
  std::size_t noteCount = 0;
};

// Loads the notes with OrmaxBibleNotes: they name the edition, every note
// names a verse of it, and the reader's note placement places every note in
// that verse's text.
NotesSummary checkNotes(const std::filesystem::path& path, const EditionSummary& edition);

}  // namespace lumenar
