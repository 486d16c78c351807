/*
 * Builds, checks, stores and hashes the immutable settings of a citation style. fromJson collects
 * a stored row into Fields and hands them to the constructor, which is the one place where empty
 * separators are refused, so built-in and loaded profiles pass the same check. toJson writes the
 * keys that fromJson reads. Separators are UTF-16 in memory and UTF-8 in the row. Wrongly typed
 * values throw, while unknown names of a style, space or casing fall back quietly.
 */
#include "core/formatting/reference_profile/reference_profile.h"

#include <functional>

#include "core/formatting/argument_error.h"
#include "core/formatting/formatting_text.h"
#include "core/ormax/ormax_errors.h"

namespace lumenar {

namespace {

// The shifted seed goes into the mix, so the result depends on the order in which fields are
// added. Overflow simply wraps, as the type is unsigned.
void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
void hashField(std::size_t& seed, const T& value) {
  hashCombine(seed, std::hash<T>{}(value));
}

void requireNonEmpty(const std::u16string& value, const char* name) {
  if (value.empty()) throw ArgumentError(name, "must be non-empty", ArgumentError::quoted(""));
}

// A null pointer means the key is absent and is reported as "Null". Because this never returns,
// callers can use the value right after their check.
[[noreturn]] void wrongKind(const std::string& key, const PlainValue* value, const char* expected) {
  const std::string actual = value == nullptr ? "Null" : plainKindName(*value);
  throw OrmaxValueTypeError("referenceprofile field \"" + key + "\": type '" + actual +
                            "' is not a subtype of type '" + expected + "'");
}

// Accepts an empty text; for the four separators the constructor rejects it later.
std::string requiredText(const PlainMap& row, const std::string& key) {
  const PlainValue* v = row.find(key);
  if (v == nullptr || !v->isText()) wrongKind(key, v, "String");
  return v->asText();
}

// An absent key and a stored null both give nullopt, but a value of another kind still throws.
std::optional<std::string> optionalText(const PlainMap& row, const std::string& key) {
  const PlainValue* v = row.find(key);
  if (v == nullptr || v->isNull()) return std::nullopt;
  if (!v->isText()) wrongKind(key, v, "String?");
  return v->asText();
}

}  // namespace

std::string_view enumName(ReferenceBookNameStyle value) {
  return value == ReferenceBookNameStyle::shortName ? "short" : "full";
}

std::string_view enumName(ReferenceLeadingNumberSpace value) {
  switch (value) {
    case ReferenceLeadingNumberSpace::normal: return "normal";
    case ReferenceLeadingNumberSpace::nbsp: return "nbsp";
    case ReferenceLeadingNumberSpace::narrowNbsp: return "narrowNbsp";
  }
  // Reached only by a value outside the enumerators; "normal" is also what fromJson assumes for an
  // unknown name.
  return "normal";
}

std::string_view enumName(ReferenceBookCasing value) {
  switch (value) {
    case ReferenceBookCasing::asIs: return "asIs";
    case ReferenceBookCasing::titleCase: return "titleCase";
    case ReferenceBookCasing::allCaps: return "allCaps";
  }
  return "asIs";
}

char16_t spaceCharacter(ReferenceLeadingNumberSpace value) {
  switch (value) {
    case ReferenceLeadingNumberSpace::normal: return u' ';
    case ReferenceLeadingNumberSpace::nbsp: return u'\u00A0';
    case ReferenceLeadingNumberSpace::narrowNbsp: return u'\u202F';
  }
  return u' ';
}

// The checks read f_ because fields has already been moved from. Their order decides which
// separator is named when several are empty.
ReferenceProfile::ReferenceProfile(Fields fields) : f_(std::move(fields)) {
  requireNonEmpty(f_.chapterVerseSeparator, "chapterVerseSeparator");
  requireNonEmpty(f_.verseRangeSeparator, "verseRangeSeparator");
  requireNonEmpty(f_.chapterSpanSeparator, "chapterSpanSeparator");
  requireNonEmpty(f_.passageGroupSeparator, "passageGroupSeparator");
}

// An absent optional is left out rather than written as null; fromJson reads the missing key back
// as absent.
PlainMap ReferenceProfile::toJson() const {
  PlainMap row;
  row.set("id", f_.id);
  row.set("name", f_.name);
  if (f_.languageTag) row.set("language_tag", *f_.languageTag);
  row.set("chapter_verse_separator", utf16ToUtf8Lenient(f_.chapterVerseSeparator));
  row.set("verse_range_separator", utf16ToUtf8Lenient(f_.verseRangeSeparator));
  row.set("chapter_span_separator", utf16ToUtf8Lenient(f_.chapterSpanSeparator));
  row.set("passage_group_separator", utf16ToUtf8Lenient(f_.passageGroupSeparator));
  if (f_.listSeparatorWithinChapter)
    row.set("list_separator_within_chapter", utf16ToUtf8Lenient(*f_.listSeparatorWithinChapter));
  row.set("book_name_style", std::string(enumName(f_.bookNameStyle)));
  row.set("leading_number_space", std::string(enumName(f_.leadingNumberSpace)));
  row.set("include_book_name_on_every_segment", f_.includeBookNameOnEverySegment);
  if (f_.bookCasing) row.set("book_casing", std::string(enumName(*f_.bookCasing)));
  return row;
}

ReferenceProfile ReferenceProfile::fromJson(const PlainMap& row) {
  Fields f;
  f.id = requiredText(row, "id");
  f.name = requiredText(row, "name");
  f.languageTag = optionalText(row, "language_tag");
  f.chapterVerseSeparator = utf8ToUtf16(requiredText(row, "chapter_verse_separator"));
  f.verseRangeSeparator = utf8ToUtf16(requiredText(row, "verse_range_separator"));
  f.chapterSpanSeparator = utf8ToUtf16(requiredText(row, "chapter_span_separator"));
  f.passageGroupSeparator = utf8ToUtf16(requiredText(row, "passage_group_separator"));
  if (auto within = optionalText(row, "list_separator_within_chapter")) f.listSeparatorWithinChapter = utf8ToUtf16(*within);

  const auto style = optionalText(row, "book_name_style");
  // An empty optional compares unequal to any text, so a missing style and an unknown one both end
  // as full. The comparisons below rely on the same rule.
  f.bookNameStyle = style == "short" ? ReferenceBookNameStyle::shortName : ReferenceBookNameStyle::full;

  const auto space = optionalText(row, "leading_number_space");
  if (space == "nbsp") {
    f.leadingNumberSpace = ReferenceLeadingNumberSpace::nbsp;
  } else if (space == "narrowNbsp" || space == "narrow_nbsp") {
    f.leadingNumberSpace = ReferenceLeadingNumberSpace::narrowNbsp;
  } else {
    f.leadingNumberSpace = ReferenceLeadingNumberSpace::normal;
  }

  const PlainValue* every = row.find("include_book_name_on_every_segment");
  // Absent or null means the book name is repeated; anything else that is not a bool throws.
  if (every == nullptr || every->isNull()) {
    f.includeBookNameOnEverySegment = true;
  } else if (every->isBool()) {
    f.includeBookNameOnEverySegment = every->asBool();
  } else {
    wrongKind("include_book_name_on_every_segment", every, "bool?");
  }

  // An unknown or missing casing leaves the field empty. Labels are then written as with asIs, yet
  // the profile does not compare equal to one that has asIs set, and toJson writes no casing key.
  const auto casing = optionalText(row, "book_casing");
  if (casing == "titleCase" || casing == "title_case") {
    f.bookCasing = ReferenceBookCasing::titleCase;
  } else if (casing == "allCaps" || casing == "all_caps") {
    f.bookCasing = ReferenceBookCasing::allCaps;
  } else if (casing == "asIs" || casing == "as_is") {
    f.bookCasing = ReferenceBookCasing::asIs;
  }
  return ReferenceProfile(std::move(f));
}

// Covers the same fields as the defaulted operator==. A field that is hashed must also be
// compared, or equal profiles could get different hashes.
std::size_t ReferenceProfile::hashValue() const {
  std::size_t seed = 0;
  hashField(seed, f_.id);
  hashField(seed, f_.name);
  hashField(seed, f_.languageTag);
  hashField(seed, f_.chapterVerseSeparator);
  hashField(seed, f_.verseRangeSeparator);
  hashField(seed, f_.chapterSpanSeparator);
  hashField(seed, f_.passageGroupSeparator);
  hashField(seed, f_.listSeparatorWithinChapter);
  hashField(seed, static_cast<int>(f_.bookNameStyle));
  hashField(seed, static_cast<int>(f_.leadingNumberSpace));
  hashField(seed, f_.includeBookNameOnEverySegment);
  // -1 marks an absent casing and cannot collide with an enumerator, as those start at 0.
  hashField(seed, f_.bookCasing ? static_cast<int>(*f_.bookCasing) : -1);
  return seed;
}

ReferenceProfile builtinNeutralReferenceProfile() {
  ReferenceProfile::Fields f;
  f.id = "builtin-neutral";
  f.name = "Locale neutral";
  f.chapterVerseSeparator = u":";
  f.verseRangeSeparator = u"-";
  // The same text as the passage-group separator. The repeated book name tells the two apart: a
  // range reads "John 3:16; 4:2", two single verses "John 3:16; John 4:2".
  f.chapterSpanSeparator = u"; ";
  f.passageGroupSeparator = u"; ";
  f.listSeparatorWithinChapter = u", ";
  f.bookNameStyle = ReferenceBookNameStyle::full;
  f.leadingNumberSpace = ReferenceLeadingNumberSpace::normal;
  f.includeBookNameOnEverySegment = true;
  return ReferenceProfile(std::move(f));
}

}  // namespace lumenar
