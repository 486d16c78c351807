#pragma once

// A "bible-notes" document: study notes for one edition, each anchored to a
// word of a verse. The catalog merges them into the verses of that edition;
// the reader places them in the verse text. Only read, never written.
//
//   ---
//   ormax:
//     type: bible-notes
//     version: 1.0
//   bible-notes:
//     bible.abbr: kjv
//   ---
//   43:3:16 {&loved The verb is in the past tense.}
//   {&world|2 Second occurrence.} {&only&begotten Two anchors, one text.}
//   43:3:17
//
// A line that opens with "<book>:<chapter>:<verse>" and white space opens a
// block; the lines after it continue the block. A note is "{&" (or "{$"),
// anchors joined by "&", white space, the note text and "}".

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/verse.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

// The notes of one block: note texts by anchor key ("", "word", "word|n").
struct BibleNote {
  std::int64_t book = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;
  VerseNotes notes{};

  // "<book>:<chapter>:<verse>" written from the three numbers.
  std::string reference() const;

  // The notes found in a block's text, under the reference text. Throws
  // FormatException "Invalid note reference: <reference>" when it does not
  // split at ":" into three parts, and "Invalid number \"<part>\" in note
  // reference: <reference>" when a part is not an integer.
  static BibleNote parseMultiLine(std::u16string_view text, std::string_view reference);

  bool operator==(const BibleNote&) const = default;
};

// The blocks of a notes body in body order. Throws what parseMultiLine throws,
// and FormatException for text that is not valid UTF-8.
std::vector<BibleNote> parseOrmaxBibleNotesContent(std::string_view body);

class OrmaxBibleNotes : public Ormax {
 public:
  // Checks the type ("Expected ORMAX type bible-notes", OrmaxTypeException)
  // and the version ("unsupported version for this type"), reads the target
  // edition from "bible-notes" / "bible.abbr" (a non-text value throws
  // OrmaxValueTypeError) and the notes of the body.
  static OrmaxBibleNotes fromReader(OrmaxReader reader);
  // OrmaxReader::fromFile, then fromReader.
  static OrmaxBibleNotes fromFile(const std::filesystem::path& path);

  // The edition key the notes belong to; "" when the header names none.
  const std::string& bibleAbbr() const { return bibleAbbr_; }
  const std::vector<BibleNote>& notes() const { return notes_; }

  // Note sets are only read: the reader keeps what was read.
  void updateContent() override {}

 private:
  explicit OrmaxBibleNotes(OrmaxReader reader) : Ormax(std::move(reader)) {}

  std::string bibleAbbr_;
  std::vector<BibleNote> notes_;
};

}  // namespace lumenar
