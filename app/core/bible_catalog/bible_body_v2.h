#pragma once

// Body version 2.0 of a bible document: one line per verse with inline
// milestones, character styles and notes, and heading lines between verses.
//
//   {s1}The creation
//   1:1:1 {p}In the beginning{f}+ {fr}1.1 {ft}Or {em}When{/em}.{/f} God created
//   1:1:2 {q1}And the earth was {add}without form{/add}
//
// Every offset of a verse (style spans, milestones, note pins) counts UTF-16
// code units of its plain text, the text with every marker and note taken out.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bible_catalog/verse.h"

namespace lumenar {

// What one verse line's payload holds once its markup is read.
struct ScannedVersePayload2 {
  std::u16string text{};
  // In the order in which their closers appear, so an inner span comes
  // before the span that encloses it.
  std::vector<StyleSpan> styles{};
  std::vector<Milestone> milestones{};
  // Note display bodies under their pin keys ("@12", then "@12#2", ...), in
  // order of appearance; the i-th entry belongs to the i-th scripture note.
  VerseNotes notes{};
  std::vector<ScriptureNote> scriptureNotes{};

  bool operator==(const ScannedVersePayload2&) const = default;
};

struct OrmaxBibleV2ParseResult {
  // Ascending verse keys, one verse per key (a later line with the same key
  // replaces the earlier verse).
  std::vector<Verse> verses{};
  // book × 1000 + chapter to the highest verse number seen in that chapter.
  std::map<std::int64_t, std::int64_t> maxVersePerChapter{};
  // The heading left after the last verse line, if any.
  std::optional<VerseHeading> trailingHeading{};
};

// Throws OrmaxParseException at the first defect. Messages of a verse's
// payload read "<book>:<chapter>:<verse>: <message>"; the two line-level
// messages ("expected verse or heading line, got: <line>", "unknown heading
// marker {<marker>}") carry no label.
OrmaxBibleV2ParseResult parseOrmaxBibleV2Content(std::string_view body);

// One verse line's payload; `label` ("<book>:<chapter>:<verse>") prefixes
// every message. Throws OrmaxParseException.
ScannedVersePayload2 scanVersePayload2(std::u16string_view payload, std::string_view label);

// The pin key of a note at `offset` that is not taken in `notes` yet:
// "@<offset>", else "@<offset>#<n>" with the smallest free n from 2 up.
std::u16string freePinKey(const VerseNotes& notes, std::int64_t offset);

// A pin key read back: "@<offset>" has counter 1, "@<offset>#<n>" counter n
// (n ≥ 2). The numbers read as reference numbers do (parseLooseInt); anything
// else is no pin.
struct PinKey {
  std::int64_t offset = 0;
  std::int64_t counter = 1;

  bool operator==(const PinKey&) const = default;
};
std::optional<PinKey> parsePinKey(std::u16string_view key);

// The text of a note that a verse's notes map shows: every segment's text but
// those of the origin categories "fr" and "xo", joined and trimmed.
std::u16string scriptureNoteDisplayBody(const ScriptureNote& note);

}  // namespace lumenar
