/*
 * Turns the code points stored in a profile into picker texts and menu entries, and reads or
 * replaces the values of one quote level. The three menu builders collect the code points of their
 * enum, let menuCodePoints add none and the current value in order, then label what comes back.
 * Nothing here keeps state: the setters return a changed copy, so a change takes effect once the
 * caller passes that copy on.
 */
#include "features/typographic_profiles/widgets/typographic_value_items.h"

#include <algorithm>

#include "core/base/utf16.h"

namespace lumenar {
namespace {

// Zero is left out because it stands for none here, and 0xD800 to 0xDFFF because they are halves
// of UTF-16 pairs, not characters.
bool isScalarValue(std::int64_t cp) { return cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// The enum's own name, without its type: "TypographicQuoteType.doubleLeft"
// gives "doubleLeft".
std::string bareEnumName(const std::string& text) {
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

// 0, the given code points and `current` when missing, ascending.
std::vector<std::int64_t> menuCodePoints(std::vector<std::int64_t> own, std::int64_t current) {
  own.push_back(0);
  if (current != 0 && std::find(own.begin(), own.end(), current) == own.end()) own.push_back(current);
  std::sort(own.begin(), own.end());
  // unique drops equal neighbours only, so the sort has to come first. It removes a second 0 when
  // `own` already held one: {0x201D, 0x201C} with current 0x41 gives 0, 0x41, 0x201C, 0x201D.
  own.erase(std::unique(own.begin(), own.end()), own.end());
  return own;
}

std::string namedCodePointLabel(std::int64_t cp, const std::string& enumName) {
  return codePointText(cp) + " (" + bareEnumName(enumName) + ")";
}

}  // namespace

std::string codePointText(std::int64_t codePoint) {
  if (!isScalarValue(codePoint)) return {};
  std::u16string units;
  if (codePoint < 0x10000) {
    units.push_back(static_cast<char16_t>(codePoint));
  } else {
    // Above 0xFFFF a code point takes two units, ten bits in each: 0x1F600 leaves 0xF600, which
    // splits into 0x3D and 0x200 and gives 0xD83D 0xDE00.
    const std::int64_t rest = codePoint - 0x10000;
    units.push_back(static_cast<char16_t>(0xD800 + (rest >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + (rest & 0x3FF)));
  }
  return utf16ToUtf8(units);
}

std::string compactCodePointLabel(const AppLocalizations& l10n, std::int64_t codePoint) {
  return codePoint == 0 ? l10n.typographicNone() : codePointText(codePoint);
}

std::string spaceLabel(const AppLocalizations& l10n, std::int64_t codePoint) {
  if (codePoint == 0) return l10n.typographicNone();
  switch (spaceKindFromCodePoint(codePoint)) {
    case SpaceKind::none: return l10n.typographicNone();
    case SpaceKind::standard: return l10n.typographicSpaceStandard();
    case SpaceKind::nbsp: return l10n.typographicSpaceNbsp();
    case SpaceKind::narrowNbsp: return l10n.typographicSpaceNarrowNbsp();
    case SpaceKind::thin: return l10n.typographicSpaceThin();
    case SpaceKind::figure: return l10n.typographicSpaceFigure();
  }
  // Reached only by a value outside the listed kinds; without a default in the switch, a compiler
  // can warn when a new kind has no case.
  return l10n.typographicNone();
}

std::vector<TypographicValueItem> quoteMenuItems(const AppLocalizations& l10n, std::int64_t current) {
  std::vector<std::int64_t> own;
  for (TypographicQuoteType type : allTypographicQuoteTypes()) {
    // undefined gets no entry of its own, since menuCodePoints supplies the entry for none.
    if (type != TypographicQuoteType::undefined) own.push_back(codePoint(type));
  }
  std::vector<TypographicValueItem> items;
  for (std::int64_t cp : menuCodePoints(std::move(own), current)) {
    if (cp == 0) {
      items.push_back({0, l10n.typographicNone()});
    } else if (auto type = typographicQuoteTypeFromCodePoint(cp)) {
      items.push_back({cp, namedCodePointLabel(cp, enumText(*type))});
    } else {
      // Only `current` can end up here. If it is not a scalar value, its label is empty but the
      // entry still carries the value.
      items.push_back({cp, codePointText(cp)});
    }
  }
  return items;
}

std::vector<TypographicValueItem> dashMenuItems(const AppLocalizations& l10n, std::int64_t current) {
  std::vector<std::int64_t> own;
  for (DashType type : allDashTypes()) {
    if (type != DashType::none) own.push_back(codePoint(type));
  }
  std::vector<TypographicValueItem> items;
  for (std::int64_t cp : menuCodePoints(std::move(own), current)) {
    // The dash lookup answers none for no match, where the quote lookup gives an empty optional.
    // Zero is therefore tested first, or it would get the empty text of codePointText(0).
    const DashType type = dashTypeFromCodePoint(cp);
    if (cp == 0) {
      items.push_back({0, l10n.typographicNone()});
    } else if (type != DashType::none) {
      items.push_back({cp, namedCodePointLabel(cp, enumText(type))});
    } else {
      items.push_back({cp, codePointText(cp)});
    }
  }
  return items;
}

std::vector<TypographicValueItem> spaceMenuItems(const AppLocalizations& l10n, std::int64_t current) {
  std::vector<std::int64_t> own;
  // No kind is filtered out, as a repeated 0 is merged by menuCodePoints.
  for (SpaceKind kind : allSpaceKinds()) own.push_back(codePoint(kind));
  std::vector<TypographicValueItem> items;
  for (std::int64_t cp : menuCodePoints(std::move(own), current)) items.push_back({cp, spaceLabel(l10n, cp)});
  return items;
}

// A stored 0 shows as 1 and a stored 5 as 2; the stored count itself stays as it is.
int shownAfterCount(int count) { return std::clamp(count, 1, 2); }

TypographicProfile setOpenForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint) {
  if (level == 1) return profile.copyWith({.quoteLevel1Open = codePoint});
  if (level == 2) return profile.copyWith({.quoteLevel2Open = codePoint});
  return profile.copyWith({.quoteLevel3Open = codePoint});
}

TypographicProfile setSpaceForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint) {
  if (level == 1) return profile.copyWith({.quoteLevel1Space = codePoint});
  if (level == 2) return profile.copyWith({.quoteLevel2Space = codePoint});
  return profile.copyWith({.quoteLevel3Space = codePoint});
}

TypographicProfile setCloseForLevel(const TypographicProfile& profile, int level, std::int64_t codePoint) {
  if (level == 1) return profile.copyWith({.quoteLevel1Close = codePoint});
  if (level == 2) return profile.copyWith({.quoteLevel2Close = codePoint});
  return profile.copyWith({.quoteLevel3Close = codePoint});
}

// Falls back to level 3 just as the setters do, so a value set through any level number is read
// back through the same number.
QuoteLevelValues quoteLevelValues(const TypographicProfile& profile, int level) {
  if (level == 1) return {profile.quoteLevel1Open, profile.quoteLevel1Space, profile.quoteLevel1Close};
  if (level == 2) return {profile.quoteLevel2Open, profile.quoteLevel2Space, profile.quoteLevel2Close};
  return {profile.quoteLevel3Open, profile.quoteLevel3Space, profile.quoteLevel3Close};
}

}  // namespace lumenar
