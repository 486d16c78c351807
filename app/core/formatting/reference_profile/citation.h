#pragma once

// Citation texts: an ordered list of segments (John 3:16, 3:16-18, ...)
// written under one reference profile, with book labels from a book table.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/formatting/reference_profile/reference_profile.h"

namespace lumenar {

struct CitationSingleVerse {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;
  bool operator==(const CitationSingleVerse&) const = default;
};

struct CitationSameChapterRange {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::int64_t fromVerse = 0;
  std::int64_t toVerse = 0;
  bool operator==(const CitationSameChapterRange&) const = default;
};

struct CitationCrossChapterRange {
  std::int64_t bookUid = 0;
  std::int64_t fromChapter = 0;
  std::int64_t fromVerse = 0;
  std::int64_t toChapter = 0;
  std::int64_t toVerse = 0;
  bool operator==(const CitationCrossChapterRange&) const = default;
};

// Verses of one chapter; no caller builds one today.
struct CitationVerseList {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::vector<std::int64_t> verses{};
  bool operator==(const CitationVerseList&) const = default;
};

using CitationSegment =
    std::variant<CitationSingleVerse, CitationSameChapterRange, CitationCrossChapterRange, CitationVerseList>;

std::int64_t bookUidOf(const CitationSegment& segment);
// toChapter of a cross-chapter range, the chapter of the other kinds.
std::int64_t lastChapterOf(const CitationSegment& segment);

// The citation text of the segments, joined with the profile's passage-group
// separator. Without the book name on every segment, a further piece of the
// same book leaves its label out, and a single verse of the same chapter is
// appended with the within-chapter separator ("John 3:16, 18; 4:2"). A book
// uid missing from the table throws ArgumentError
// "Invalid argument (bookUid): Unknown book uid: <uid>".
std::u16string formatReferenceCitations(const ReferenceProfile& profile, std::span<const BibleBook> books,
                                        std::span<const CitationSegment> segments);

// The label of a book under a profile: name or first abbreviation, casing,
// and the profile's space after a leading book number.
std::u16string citationBookLabel(const ReferenceProfile& profile, const BibleBook& book);

}  // namespace lumenar
