/*
 * Writes Bible citations as UTF-16 text from an ordered list of segments. formatReferenceCitations
 * walks the segments once, looks up the book of each, and remembers the previous book and the
 * chapter it ended in to decide how much of the next piece can be left out. The label comes from
 * citationBookLabel and the numbers from the Numbers visitor, both appended to one output string.
 * Segments are neither sorted nor merged, so the caller's order is the printed order.
 */
#include "core/formatting/reference_profile/citation.h"

#include <charconv>

#include "core/formatting/argument_error.h"
#include "core/formatting/formatting_text.h"

namespace lumenar {

namespace {

// The longest std::int64_t takes 20 characters (-9223372036854775808), so 24 are enough and ec
// needs no check. The digits are ASCII, which is why each one can be widened by a plain cast.
void appendNumber(std::u16string& out, std::int64_t n) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  for (const char* p = buf; p != end; ++p) out += static_cast<char16_t>(*p);
}

// What a regular expression's \s matches: the trimming set without U+0085.
bool isPatternSpace(char16_t c) { return c != 0x0085 && isTrimSpace(c); }

// Each run of white space comes out as one U+0020, also at the ends, where an empty part stands
// beside it: "SONG  of " becomes "Song Of ".
std::u16string titleCase(std::u16string_view label) {
  std::u16string out;
  out.reserve(label.size());
  std::size_t i = 0;
  bool firstPart = true;
  while (true) {
    const std::size_t start = i;
    while (i < label.size() && !isPatternSpace(label[i])) ++i;
    const std::u16string_view part = label.substr(start, i - start);
    if (!firstPart) out += u' ';
    firstPart = false;
    // A surrogate pair counts as one first character: head is then 2, so the pair is not torn
    // apart before the case change.
    if (!part.empty()) {
      // The first character upper-cased, the rest lower-cased.
      const std::size_t head = part.size() > 1 && part[0] >= 0xD800 && part[0] <= 0xDBFF && part[1] >= 0xDC00 &&
                                       part[1] <= 0xDFFF
                                   ? 2
                                   : 1;
      out += toUpperRoot(part.substr(0, head));
      out += toLowerRoot(part.substr(head));
    }
    if (i == label.size()) break;
    while (i < label.size() && isPatternSpace(label[i])) ++i;
  }
  return out;
}

// The result refers into the caller's table and is valid only as long as that table is.
const BibleBook& findBook(std::span<const BibleBook> books, std::int64_t uid) {
  // The later of two books with one uid wins.
  for (auto it = books.rbegin(); it != books.rend(); ++it)
    if (it->uid == uid) return *it;
  throw ArgumentError("bookUid", "Unknown book uid", std::to_string(uid));
}

struct Numbers {
  const ReferenceProfile& profile;
  std::u16string& out;

  void operator()(const CitationSingleVerse& s) const {
    appendNumber(out, s.chapter);
    out += profile.chapterVerseSeparator();
    appendNumber(out, s.verse);
  }
  void operator()(const CitationSameChapterRange& s) const {
    appendNumber(out, s.chapter);
    out += profile.chapterVerseSeparator();
    appendNumber(out, s.fromVerse);
    out += profile.verseRangeSeparator();
    appendNumber(out, s.toVerse);
  }
  void operator()(const CitationCrossChapterRange& s) const {
    appendNumber(out, s.fromChapter);
    out += profile.chapterVerseSeparator();
    appendNumber(out, s.fromVerse);
    out += profile.chapterSpanSeparator();
    appendNumber(out, s.toChapter);
    out += profile.chapterVerseSeparator();
    appendNumber(out, s.toVerse);
  }
  // An empty list leaves just the chapter. With ", " as within-chapter separator, verses 16 and 18
  // of chapter 3 give 3:16, 18; without one the chapter is repeated after the passage-group
  // separator, as in 3:16; 3:18.
  void operator()(const CitationVerseList& s) const {
    appendNumber(out, s.chapter);
    if (s.verses.empty()) return;
    out += profile.chapterVerseSeparator();
    appendNumber(out, s.verses.front());
    const auto& within = profile.listSeparatorWithinChapter();
    for (std::size_t i = 1; i < s.verses.size(); ++i) {
      if (within) {
        out += *within;
      } else {
        out += profile.passageGroupSeparator();
        appendNumber(out, s.chapter);
        out += profile.chapterVerseSeparator();
      }
      appendNumber(out, s.verses[i]);
    }
  }
};

}  // namespace

// Compiles only while every alternative of the variant has a bookUid member.
std::int64_t bookUidOf(const CitationSegment& segment) {
  return std::visit([](const auto& s) { return s.bookUid; }, segment);
}

std::int64_t lastChapterOf(const CitationSegment& segment) {
  if (const auto* cross = std::get_if<CitationCrossChapterRange>(&segment)) return cross->toChapter;
  if (const auto* single = std::get_if<CitationSingleVerse>(&segment)) return single->chapter;
  if (const auto* range = std::get_if<CitationSameChapterRange>(&segment)) return range->chapter;
  // A new alternative needs its own branch above, or std::get throws std::bad_variant_access here.
  return std::get<CitationVerseList>(segment).chapter;
}

std::u16string citationBookLabel(const ReferenceProfile& profile, const BibleBook& book) {
  const bool useAbbreviation =
      profile.bookNameStyle() == ReferenceBookNameStyle::shortName && !book.abbreviations.empty();
  std::u16string label = utf8ToUtf16(useAbbreviation ? book.abbreviations.front() : book.name);
  switch (profile.bookCasing().value_or(ReferenceBookCasing::asIs)) {
    case ReferenceBookCasing::allCaps: label = toUpperRoot(label); break;
    case ReferenceBookCasing::titleCase: label = titleCase(label); break;
    case ReferenceBookCasing::asIs: break;
  }
  std::size_t digits = 0;
  while (digits < label.size() && label[digits] >= u'0' && label[digits] <= u'9') ++digits;
  // Done after the casing, because titleCase writes U+0020 between parts and would undo the
  // profile's space. "1 John" has one digit, so label[1] is replaced; "1John" and a label of
  // digits alone stay as they are.
  if (digits > 0 && digits < label.size() && isPatternSpace(label[digits]))
    label[digits] = spaceCharacter(profile.leadingNumberSpace());
  return label;
}

std::u16string formatReferenceCitations(const ReferenceProfile& profile, std::span<const BibleBook> books,
                                        std::span<const CitationSegment> segments) {
  std::u16string out;
  bool hasPrevious = false;
  std::int64_t previousUid = 0;
  std::int64_t previousLastChapter = 0;
  for (const CitationSegment& segment : segments) {
    const std::int64_t uid = bookUidOf(segment);
    // Looked up even when the label will be left out, so an unknown uid throws for any segment.
    const BibleBook& book = findBook(books, uid);
    const bool isList = std::holds_alternative<CitationVerseList>(segment);
    // A verse list carries its label even after a piece of the same book.
    const bool continuation =
        !profile.includeBookNameOnEverySegment() && hasPrevious && uid == previousUid && !isList;
    const auto* single = std::get_if<CitationSingleVerse>(&segment);
    // The chapter compared is the one the previous piece ended in: after a range from 3:16 to 4:2,
    // verse 4:5 adds only the separator and 5.
    if (continuation && single != nullptr && single->chapter == previousLastChapter &&
        profile.listSeparatorWithinChapter()) {
      out += *profile.listSeparatorWithinChapter();
      appendNumber(out, single->verse);
    } else {
      if (hasPrevious) out += profile.passageGroupSeparator();
      if (!continuation) {
        out += citationBookLabel(profile, book);
        out += u' ';
      }
      std::visit(Numbers{profile, out}, segment);
    }
    hasPrevious = true;
    previousUid = uid;
    previousLastChapter = lastChapterOf(segment);
  }
  return out;
}

}  // namespace lumenar
