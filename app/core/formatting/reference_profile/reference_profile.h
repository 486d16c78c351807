#pragma once

// How a Bible citation is written: separators, book-name style, the space
// after a leading book number, casing, and whether the book name repeats.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ormax/plain_value.h"

namespace lumenar {

// `shortName` is stored as "short" (a C++ keyword).
enum class ReferenceBookNameStyle { full, shortName };
enum class ReferenceLeadingNumberSpace { normal, nbsp, narrowNbsp };
enum class ReferenceBookCasing { asIs, titleCase, allCaps };

// The stored names: "full", "short"; "normal", "nbsp", "narrowNbsp"; "asIs",
// "titleCase", "allCaps".
std::string_view enumName(ReferenceBookNameStyle value);
std::string_view enumName(ReferenceLeadingNumberSpace value);
std::string_view enumName(ReferenceBookCasing value);

// U+0020, U+00A0 or U+202F.
char16_t spaceCharacter(ReferenceLeadingNumberSpace value);

class ReferenceProfile {
 public:
  struct Fields {
    std::string id;
    std::string name;
    std::optional<std::string> languageTag;
    std::u16string chapterVerseSeparator;
    std::u16string verseRangeSeparator;
    std::u16string chapterSpanSeparator;
    std::u16string passageGroupSeparator;
    std::optional<std::u16string> listSeparatorWithinChapter;
    ReferenceBookNameStyle bookNameStyle = ReferenceBookNameStyle::full;
    ReferenceLeadingNumberSpace leadingNumberSpace = ReferenceLeadingNumberSpace::normal;
    bool includeBookNameOnEverySegment = true;
    std::optional<ReferenceBookCasing> bookCasing;

    bool operator==(const Fields&) const = default;
  };

  // Throws ArgumentError naming the first empty one of the four required
  // separators: "Invalid argument (chapterVerseSeparator): must be non-empty: \"\"".
  explicit ReferenceProfile(Fields fields);

  const std::string& id() const { return f_.id; }
  const std::string& name() const { return f_.name; }
  const std::optional<std::string>& languageTag() const { return f_.languageTag; }
  const std::u16string& chapterVerseSeparator() const { return f_.chapterVerseSeparator; }
  const std::u16string& verseRangeSeparator() const { return f_.verseRangeSeparator; }
  const std::u16string& chapterSpanSeparator() const { return f_.chapterSpanSeparator; }
  const std::u16string& passageGroupSeparator() const { return f_.passageGroupSeparator; }
  const std::optional<std::u16string>& listSeparatorWithinChapter() const { return f_.listSeparatorWithinChapter; }
  ReferenceBookNameStyle bookNameStyle() const { return f_.bookNameStyle; }
  ReferenceLeadingNumberSpace leadingNumberSpace() const { return f_.leadingNumberSpace; }
  bool includeBookNameOnEverySegment() const { return f_.includeBookNameOnEverySegment; }
  const std::optional<ReferenceBookCasing>& bookCasing() const { return f_.bookCasing; }
  const Fields& fields() const { return f_; }

  // The stored row, keys in file order; optional keys only when present.
  PlainMap toJson() const;
  // Throws OrmaxValueTypeError for a missing or mistyped value, and the
  // constructor's ArgumentError for an empty required separator.
  static ReferenceProfile fromJson(const PlainMap& row);

  std::size_t hashValue() const;
  bool operator==(const ReferenceProfile&) const = default;

 private:
  Fields f_;
};

// "builtin-neutral": ":", "-", "; " across chapters and between pieces, ", "
// within a chapter, full names, book name on every piece.
ReferenceProfile builtinNeutralReferenceProfile();

}  // namespace lumenar

template <>
struct std::hash<lumenar::ReferenceProfile> {
  std::size_t operator()(const lumenar::ReferenceProfile& p) const noexcept { return p.hashValue(); }
};
