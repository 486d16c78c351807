#pragma once

// Reads a USFM book into verses with milestones, character styles, headings,
// footnotes and cross references, and writes them as a version-2.0 body.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

// A piece of a note's text: plain text, or the opening or closing of a
// character style.
struct NoteItem {
  enum class Kind { text, styleOpen, styleClose };
  Kind kind = Kind::text;
  std::string value{};

  bool operator==(const NoteItem&) const = default;
};

struct NoteSegmentSource {
  // The category code: "fr", "ft", "fqa", "xo", "xt", ...
  std::string category{};
  std::vector<NoteItem> items{};

  bool operator==(const NoteSegmentSource&) const = default;
};

struct NoteSource {
  // "f", "fe" or "x".
  std::string kind{};
  // Usually "+" or "-".
  std::string caller{};
  std::vector<NoteSegmentSource> segments{};

  bool operator==(const NoteSource&) const = default;
};

// A piece of a verse: text, a milestone ("p", "q1", "b", ...), the opening or
// closing of a character style ("wj", "add", "em", "nd"), or a note.
struct VerseItem {
  enum class Kind { text, milestone, styleOpen, styleClose, note };
  Kind kind = Kind::text;
  std::string value{};
  NoteSource note{};

  bool operator==(const VerseItem&) const = default;
};

struct HeadingSource {
  // One of "s1", "s2", "ms", "mt", "mt1", "d".
  std::string marker{};
  std::string text{};

  bool operator==(const HeadingSource&) const = default;
};

struct RichVerse {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  std::optional<HeadingSource> heading{};
  // White space already collapsed: no leading or trailing space, no doubled
  // space (a space may stand on either side of a marker, never on both), and
  // no space before punctuation that follows a word directly.
  std::vector<VerseItem> items{};

  bool hasNotes() const;
  // The verse text without markup (UTF-8).
  std::string plainText() const;

  bool operator==(const RichVerse&) const = default;
};

// What the conversion had to arrange, for the report.
struct UsfmReport {
  // Notes that stood in a heading, moved to the start of the heading's verse.
  int headingNotesMoved = 0;
  // Headings that replaced an earlier heading no verse had taken yet.
  int headingsReplaced = 0;
  // Character styles still open at the end of a verse, closed there and
  // opened again at the start of the next.
  int stylesSplitAtVerses = 0;
  // Notes that the source glued to the next word ("\\f*that"), given back
  // the space that separates the words around them.
  int notesGluedToNextWord = 0;
  // Speaker lines ("\sp") written as minor headings.
  int speakerHeadings = 0;
};

// The verses of one USFM book, or none for a book outside the 66 (front
// matter, glossary, deuterocanonical books). Throws std::runtime_error for a
// marker it does not know, text outside a verse, or a text that a
// version-2.0 body cannot carry.
std::vector<RichVerse> parseUsfmBook(std::string_view usfm, UsfmReport* report = nullptr);

// The version-2.0 body: a heading line before the verse that carries it, then
// one line per verse.
std::string formatBodyV2(const std::vector<RichVerse>& verses);

// The payload of one verse line (after the reference and its space).
std::string formatVersePayloadV2(const RichVerse& verse);

}  // namespace lumenar
