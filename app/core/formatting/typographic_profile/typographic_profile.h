#pragma once

// A typographic profile: the typesetting rules of one language (curved quotes
// of up to three levels, apostrophes, dashes, ellipsis, the oe ligature and
// the spaces around punctuation).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ormax/plain_value.h"

namespace lumenar {

// The quote glyphs the editor offers and the rules recognise, in index order.
enum class TypographicQuoteType {
  undefined,
  quotationMark,
  apostrophe,
  doubleLeft,
  doubleRight,
  singleLeft,
  singleRight,
  doubleAngleLeftPointing,
  doubleAngleRightPointing,
  singleAngleLeftPointing,
  singleAngleRightPointing,
  singleLow9,
  singleHighReversed9,
  doubleLow9,
  doubleHighReversed9,
  doubleLowReversed9,
};

enum class DashType { none, hyphen, enDash, emDash, horizontalBar, nonBreakingHyphen, figureDash };

enum class SpaceKind { none, standard, nbsp, narrowNbsp, thin, figure };

std::span<const TypographicQuoteType> allTypographicQuoteTypes();
std::span<const DashType> allDashTypes();
std::span<const SpaceKind> allSpaceKinds();

char32_t codePoint(TypographicQuoteType value);
char32_t codePoint(DashType value);
char32_t codePoint(SpaceKind value);

// The first value with that code point; none for 0 and for unknown code points.
std::optional<TypographicQuoteType> typographicQuoteTypeFromCodePoint(std::int64_t cp);
// The value with that code point; `none` for 0 and for unknown code points.
DashType dashTypeFromCodePoint(std::int64_t cp);
SpaceKind spaceKindFromCodePoint(std::int64_t cp);

// "TypographicQuoteType.doubleLeft", "DashType.emDash", "SpaceKind.nbsp".
std::string enumText(TypographicQuoteType value);
std::string enumText(DashType value);
std::string enumText(SpaceKind value);

struct TypographicProfileChanges;

// Code point fields hold one code point as an integer, 0 for none. Stored
// profiles may hold any integer there; the rules treat a value that is not a
// Unicode scalar value as none.
struct TypographicProfile {
  std::string id;
  std::string name;
  std::string languageTag;
  bool isDefaultForLanguage = false;
  bool replaceApostropheToTypeset = false;
  bool replaceQuotesToCurved = false;
  std::int64_t quoteLevel1Open = 0;
  std::int64_t quoteLevel1Close = 0;
  std::int64_t quoteLevel1Space = 0;
  std::int64_t quoteLevel2Open = 0;
  std::int64_t quoteLevel2Close = 0;
  std::int64_t quoteLevel2Space = 0;
  std::int64_t quoteLevel3Open = 0;
  std::int64_t quoteLevel3Close = 0;
  std::int64_t quoteLevel3Space = 0;
  std::int64_t rangeDashType = 0;
  bool replaceOeToLigature = false;
  bool replacePeriodsToEllipsis = false;
  bool replaceSpacedHyphenToDash = false;
  bool removeSquareBrackets = false;
  // Kept with the profile and carried over unchanged; no rule reads it.
  std::string customReplacements;
  std::int64_t spaceBeforeEllipsis = 0;
  std::int64_t spaceBeforeExclamationQuestion = 0;
  std::int64_t spaceBeforeColon = 0;
  std::int64_t spaceBeforeSemiColon = 0;
  std::int64_t spaceBeforeEmDash = 0;
  // Ordinary spaces after the marks: 1 or 2 in stored profiles, 0 only in the
  // neutral profile.
  int spaceNumberAfterPeriodEllipsis = 1;
  int spaceNumberAfterExclamationQuestion = 1;
  int spaceNumberAfterColon = 1;
  std::int64_t spaceAfterEmDash = 0;
  std::optional<std::string> defaultReferenceProfileId;

  // customReplacements and defaultReferenceProfileId are always carried over.
  TypographicProfile copyWith(const TypographicProfileChanges& changes) const;

  // The stored row, keys in file order.
  PlainMap toMap() const;
  // Reads a stored row leniently; never fails on a value of the wrong kind.
  static TypographicProfile fromMap(const PlainMap& row);

  std::size_t hashValue() const;
  bool operator==(const TypographicProfile&) const = default;
};

struct TypographicProfileChanges {
  std::optional<std::string> id{};
  std::optional<std::string> name{};
  std::optional<std::string> languageTag{};
  std::optional<bool> isDefaultForLanguage{};
  std::optional<bool> replaceApostropheToTypeset{};
  std::optional<bool> replaceQuotesToCurved{};
  std::optional<std::int64_t> quoteLevel1Open{};
  std::optional<std::int64_t> quoteLevel1Close{};
  std::optional<std::int64_t> quoteLevel1Space{};
  std::optional<std::int64_t> quoteLevel2Open{};
  std::optional<std::int64_t> quoteLevel2Close{};
  std::optional<std::int64_t> quoteLevel2Space{};
  std::optional<std::int64_t> quoteLevel3Open{};
  std::optional<std::int64_t> quoteLevel3Close{};
  std::optional<std::int64_t> quoteLevel3Space{};
  std::optional<std::int64_t> rangeDashType{};
  std::optional<bool> replaceOeToLigature{};
  std::optional<bool> replacePeriodsToEllipsis{};
  std::optional<bool> replaceSpacedHyphenToDash{};
  std::optional<bool> removeSquareBrackets{};
  std::optional<std::int64_t> spaceBeforeEllipsis{};
  std::optional<std::int64_t> spaceBeforeExclamationQuestion{};
  std::optional<std::int64_t> spaceBeforeColon{};
  std::optional<std::int64_t> spaceBeforeSemiColon{};
  std::optional<std::int64_t> spaceBeforeEmDash{};
  std::optional<int> spaceNumberAfterPeriodEllipsis{};
  std::optional<int> spaceNumberAfterExclamationQuestion{};
  std::optional<int> spaceNumberAfterColon{};
  std::optional<std::int64_t> spaceAfterEmDash{};
};

// The last fallback of the profile choice; with it the rules only tidy spaces.
TypographicProfile builtinNeutralTypographicProfile();

// English, Français, Português, each the default for its language.
std::vector<TypographicProfile> seedTypographicProfiles();

// The starting values of a new profile for a language tag (trimmed and
// lower-cased): "fr", "en", or any other tag.
TypographicProfile defaultsForLanguage(std::string_view languageTag);

// None when the profile may be stored beside the others, else the English
// message of the first failed check.
std::optional<std::string> validateTypographicProfile(const TypographicProfile& profile,
                                                      const std::vector<TypographicProfile>& others);

// The profile to apply to a text of a language: a specific profile when the
// choice is not automatic and it exists, else the default profile of the
// language's primary subtag, else the first default profile, else the neutral
// profile.
TypographicProfile resolveTypographicProfile(bool automatic, std::string_view languageTag,
                                             const std::vector<TypographicProfile>& profiles,
                                             const std::optional<std::string>& specificId);

}  // namespace lumenar

template <>
struct std::hash<lumenar::TypographicProfile> {
  std::size_t operator()(const lumenar::TypographicProfile& p) const noexcept { return p.hashValue(); }
};
