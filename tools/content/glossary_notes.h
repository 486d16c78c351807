#pragma once

// A notes document from an edition's glossary: each glossary word explained
// where a reader first meets it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/usfm_book.h"

namespace lumenar {

struct GlossaryEntry {
  std::string term{};
  std::string definition{};

  bool operator==(const GlossaryEntry&) const = default;
};

// The entries of a USFM glossary book: "\k term\k*" on an "\ili" line, its
// definition on the "\ili2" lines that follow.
std::vector<GlossaryEntry> parseUsfmGlossary(std::string_view usfm);

struct PlacedGlossaryNote {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  // The anchor key of the note: the word after which the marker stands, with
  // "|n" for its n-th occurrence in the verse.
  std::string anchor{};
  std::string text{};

  bool operator==(const PlacedGlossaryNote&) const = default;
};

// Each entry at the first verse, in canonical order, that uses the term (as
// written, or with its first letter's case changed) and has no footnote or
// cross reference of its own, so that the verse's own notes keep their
// styled display; failing that, at the first verse that uses it at all. The
// anchor puts the marker right after the term, as the reader's note
// placement reads it. Entries no verse uses are
// left out and listed in `unplaced`.
std::vector<PlacedGlossaryNote> placeGlossaryNotes(const std::vector<GlossaryEntry>& entries,
                                                   const std::vector<RichVerse>& verses,
                                                   std::vector<std::string>* unplaced = nullptr);

// The notes body: one block per verse, in canonical order, with the notes of
// that verse in entry order ("43:3:16 {&word Text.} {&other Text.}").
std::string formatNotesBody(const std::vector<PlacedGlossaryNote>& notes);

}  // namespace lumenar
