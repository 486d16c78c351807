/*
 * Holds the rules for typographic replacement as plain data and picks the profile that applies to
 * a language. Parallel tables tie each quote, dash and space enumerator to its code point and
 * name. A profile itself stores raw code points, with 0 for no character, and travels to and from
 * a stored row through toMap and fromMap. Built-in profiles come from seedTypographicProfiles,
 * defaultsForLanguage and the neutral fallback. validateTypographicProfile reports the first
 * problem in a profile, and resolveTypographicProfile chooses from a list, falling back step by
 * step.
 */
#include "core/formatting/typographic_profile/typographic_profile.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/formatting/formatting_text.h"
#include "core/formatting/lenient_values.h"

namespace lumenar {

namespace {

using Q = TypographicQuoteType;

// The three quote tables share one position per enumerator, and index() uses the enumerator's
// numeric value as that position. Order here must therefore equal the declaration order of the
// enum: doubleLeft sits at position 3 in all three, next to 0x201C and "doubleLeft". Insert a new
// type at the same place in each table.
constexpr std::array<Q, 16> kQuoteTypes = {
    Q::undefined,  Q::quotationMark, Q::apostrophe, Q::doubleLeft, Q::doubleRight,
    Q::singleLeft, Q::singleRight,   Q::doubleAngleLeftPointing, Q::doubleAngleRightPointing,
    Q::singleAngleLeftPointing, Q::singleAngleRightPointing, Q::singleLow9, Q::singleHighReversed9,
    Q::doubleLow9, Q::doubleHighReversed9, Q::doubleLowReversed9,
};
// The 0 of undefined stands for no character, not for U+0000 in a text.
constexpr std::array<char32_t, 16> kQuoteCodePoints = {
    0, 0x0022, 0x0027, 0x201C, 0x201D, 0x2018, 0x2019, 0x00AB,
    0x00BB, 0x2039, 0x203A, 0x201A, 0x201B, 0x201E, 0x201F, 0x2E42,
};
constexpr std::array<std::string_view, 16> kQuoteNames = {
    "undefined",  "quotationMark", "apostrophe", "doubleLeft", "doubleRight",
    "singleLeft", "singleRight",   "doubleAngleLeftPointing", "doubleAngleRightPointing",
    "singleAngleLeftPointing", "singleAngleRightPointing", "singleLow9", "singleHighReversed9",
    "doubleLow9", "doubleHighReversed9", "doubleLowReversed9",
};

// Positions follow the enum, not the code points: nonBreakingHyphen is at position 5 with 0x2011,
// after horizontalBar with 0x2015. Sorting one of these tables alone would break the pairing.
constexpr std::array<DashType, 7> kDashTypes = {DashType::none,          DashType::hyphen,
                                                DashType::enDash,        DashType::emDash,
                                                DashType::horizontalBar, DashType::nonBreakingHyphen,
                                                DashType::figureDash};
constexpr std::array<char32_t, 7> kDashCodePoints = {0, 0x2010, 0x2013, 0x2014, 0x2015, 0x2011, 0x2012};
constexpr std::array<std::string_view, 7> kDashNames = {"none",          "hyphen",           "enDash",    "emDash",
                                                        "horizontalBar", "nonBreakingHyphen", "figureDash"};

// As with quotes and dashes, the position must equal the enumerator's value; none takes position 0
// and code point 0.
constexpr std::array<SpaceKind, 6> kSpaceKinds = {SpaceKind::none,       SpaceKind::standard, SpaceKind::nbsp,
                                                  SpaceKind::narrowNbsp, SpaceKind::thin,     SpaceKind::figure};
constexpr std::array<char32_t, 6> kSpaceCodePoints = {0, 0x0020, 0x00A0, 0x202F, 0x2009, 0x2007};
constexpr std::array<std::string_view, 6> kSpaceNames = {"none", "standard", "nbsp", "narrowNbsp", "thin", "figure"};

// There is no range check, so the value must be a declared enumerator; a number cast to the enum
// from elsewhere could index past the tables.
template <class E>
std::size_t index(E value) {
  return static_cast<std::size_t>(value);
}

// Mixes the old seed into each step, so two fields with swapped values normally give a different
// result.
void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
void hashField(std::size_t& seed, const T& value) {
  hashCombine(seed, std::hash<T>{}(value));
}

// A missing count becomes 1, 0 becomes 1 and 5 becomes 2. Clamping happens in 64 bits before the
// cast, so a huge stored number cannot wrap on its way to int.
int clampCount(std::optional<std::int64_t> value) {
  return static_cast<int>(std::clamp<std::int64_t>(value.value_or(1), 1, 2));
}

// Without a hyphen, find returns npos and substr keeps the whole tag: "pt-br" gives "pt", "pt"
// stays "pt". Only a hyphen splits, so "pt_br" is kept whole.
std::string primarySubtag(std::string_view tag) { return std::string(tag.substr(0, tag.find('-'))); }

std::string trimmedLower(std::string_view tag) { return toLowerRoot(trimSpaces(tag)); }

}  // namespace

// These spans view constants with static storage, so callers may keep them for the life of the
// program.
std::span<const TypographicQuoteType> allTypographicQuoteTypes() { return kQuoteTypes; }
std::span<const DashType> allDashTypes() { return kDashTypes; }
std::span<const SpaceKind> allSpaceKinds() { return kSpaceKinds; }

char32_t codePoint(TypographicQuoteType value) { return kQuoteCodePoints[index(value)]; }
char32_t codePoint(DashType value) { return kDashCodePoints[index(value)]; }
char32_t codePoint(SpaceKind value) { return kSpaceCodePoints[index(value)]; }

std::optional<TypographicQuoteType> typographicQuoteTypeFromCodePoint(std::int64_t cp) {
  // Without this test, 0 would match the first table entry and return undefined as if it had been
  // found.
  if (cp == 0) return std::nullopt;
  for (std::size_t i = 0; i < kQuoteTypes.size(); ++i)
    if (kQuoteCodePoints[i] == cp) return kQuoteTypes[i];
  return std::nullopt;
}

// Both 0 and a code point outside the table give none, so the result does not tell them apart. The
// ASCII hyphen 0x002D is not in the table and also gives none. Negative input matches nothing, as
// the comparison is done in 64 bits.
DashType dashTypeFromCodePoint(std::int64_t cp) {
  for (std::size_t i = 0; i < kDashTypes.size(); ++i)
    if (kDashCodePoints[i] == cp) return kDashTypes[i];
  return DashType::none;
}

// Works like dashTypeFromCodePoint: unknown code points and 0 both end as none.
SpaceKind spaceKindFromCodePoint(std::int64_t cp) {
  for (std::size_t i = 0; i < kSpaceKinds.size(); ++i)
    if (kSpaceCodePoints[i] == cp) return kSpaceKinds[i];
  return SpaceKind::none;
}

// The type name is part of the text, for example "TypographicQuoteType.doubleLeft" for the
// enumerator at position 3.
std::string enumText(TypographicQuoteType value) {
  return "TypographicQuoteType." + std::string(kQuoteNames[index(value)]);
}
std::string enumText(DashType value) { return "DashType." + std::string(kDashNames[index(value)]); }
std::string enumText(SpaceKind value) { return "SpaceKind." + std::string(kSpaceNames[index(value)]); }

// Starts from a full copy and overwrites only what the change set holds. An absent entry means
// keep, so clearing a character takes an explicit 0. Values are taken as given, without the
// clamping that fromMap applies to the counts. customReplacements and defaultReferenceProfileId
// come over unchanged.
TypographicProfile TypographicProfile::copyWith(const TypographicProfileChanges& c) const {
  TypographicProfile out = *this;
  if (c.id) out.id = *c.id;
  if (c.name) out.name = *c.name;
  if (c.languageTag) out.languageTag = *c.languageTag;
  if (c.isDefaultForLanguage) out.isDefaultForLanguage = *c.isDefaultForLanguage;
  if (c.replaceApostropheToTypeset) out.replaceApostropheToTypeset = *c.replaceApostropheToTypeset;
  if (c.replaceQuotesToCurved) out.replaceQuotesToCurved = *c.replaceQuotesToCurved;
  if (c.quoteLevel1Open) out.quoteLevel1Open = *c.quoteLevel1Open;
  if (c.quoteLevel1Close) out.quoteLevel1Close = *c.quoteLevel1Close;
  if (c.quoteLevel1Space) out.quoteLevel1Space = *c.quoteLevel1Space;
  if (c.quoteLevel2Open) out.quoteLevel2Open = *c.quoteLevel2Open;
  if (c.quoteLevel2Close) out.quoteLevel2Close = *c.quoteLevel2Close;
  if (c.quoteLevel2Space) out.quoteLevel2Space = *c.quoteLevel2Space;
  if (c.quoteLevel3Open) out.quoteLevel3Open = *c.quoteLevel3Open;
  if (c.quoteLevel3Close) out.quoteLevel3Close = *c.quoteLevel3Close;
  if (c.quoteLevel3Space) out.quoteLevel3Space = *c.quoteLevel3Space;
  if (c.rangeDashType) out.rangeDashType = *c.rangeDashType;
  if (c.replaceOeToLigature) out.replaceOeToLigature = *c.replaceOeToLigature;
  if (c.replacePeriodsToEllipsis) out.replacePeriodsToEllipsis = *c.replacePeriodsToEllipsis;
  if (c.replaceSpacedHyphenToDash) out.replaceSpacedHyphenToDash = *c.replaceSpacedHyphenToDash;
  if (c.removeSquareBrackets) out.removeSquareBrackets = *c.removeSquareBrackets;
  if (c.spaceBeforeEllipsis) out.spaceBeforeEllipsis = *c.spaceBeforeEllipsis;
  if (c.spaceBeforeExclamationQuestion) out.spaceBeforeExclamationQuestion = *c.spaceBeforeExclamationQuestion;
  if (c.spaceBeforeColon) out.spaceBeforeColon = *c.spaceBeforeColon;
  if (c.spaceBeforeSemiColon) out.spaceBeforeSemiColon = *c.spaceBeforeSemiColon;
  if (c.spaceBeforeEmDash) out.spaceBeforeEmDash = *c.spaceBeforeEmDash;
  if (c.spaceNumberAfterPeriodEllipsis) out.spaceNumberAfterPeriodEllipsis = *c.spaceNumberAfterPeriodEllipsis;
  if (c.spaceNumberAfterExclamationQuestion)
    out.spaceNumberAfterExclamationQuestion = *c.spaceNumberAfterExclamationQuestion;
  if (c.spaceNumberAfterColon) out.spaceNumberAfterColon = *c.spaceNumberAfterColon;
  if (c.spaceAfterEmDash) out.spaceAfterEmDash = *c.spaceAfterEmDash;
  return out;
}

// The keys are the stored names and must match those in fromMap exactly, even where they differ
// from the member names, as ReplaceAposToTypesetApos does. A renamed key would make fromMap fall
// back to its default for that field.
PlainMap TypographicProfile::toMap() const {
  PlainMap row;
  row.set("GUIDTypographicProfile", id);
  row.set("Name", name);
  row.set("LanguageCode", languageTag);
  row.set("IsDefaultForLanguage", isDefaultForLanguage);
  row.set("ReplaceAposToTypesetApos", replaceApostropheToTypeset);
  row.set("ReplaceQuotesToCurved", replaceQuotesToCurved);
  row.set("TypoQuotesLevel1Open", quoteLevel1Open);
  row.set("TypoQuotesLevel1Close", quoteLevel1Close);
  row.set("TypoQuotesLevel1Space", quoteLevel1Space);
  row.set("TypoQuotesLevel2Open", quoteLevel2Open);
  row.set("TypoQuotesLevel2Close", quoteLevel2Close);
  row.set("TypoQuotesLevel2Space", quoteLevel2Space);
  row.set("TypoQuotesLevel3Open", quoteLevel3Open);
  row.set("TypoQuotesLevel3Close", quoteLevel3Close);
  row.set("TypoQuotesLevel3Space", quoteLevel3Space);
  row.set("RangeDashType", rangeDashType);
  row.set("ReplaceOEtoLigature", replaceOeToLigature);
  row.set("ReplacePeriodsToEllipsis", replacePeriodsToEllipsis);
  row.set("ReplaceSpacedHyphenToDash", replaceSpacedHyphenToDash);
  row.set("RemoveSquareBrackets", removeSquareBrackets);
  row.set("CustomReplacements", customReplacements);
  row.set("SpaceBeforeEllipsis", spaceBeforeEllipsis);
  row.set("SpaceBeforeExclamationQuestion", spaceBeforeExclamationQuestion);
  row.set("SpaceBeforeColon", spaceBeforeColon);
  row.set("SpaceBeforeSemiColon", spaceBeforeSemiColon);
  row.set("SpaceBeforeEmDash", spaceBeforeEmDash);
  row.set("SpaceNumberAfterPeriodEllipsis", spaceNumberAfterPeriodEllipsis);
  row.set("SpaceNumberAfterExclamationQuestion", spaceNumberAfterExclamationQuestion);
  row.set("SpaceNumberAfterColon", spaceNumberAfterColon);
  row.set("SpaceAfterEmDash", spaceAfterEmDash);
  // Left out when absent, so that fromMap can tell no reference profile from one with a given id.
  if (defaultReferenceProfileId) row.set("DefaultReferenceProfileId", *defaultReferenceProfileId);
  return row;
}

// Reads leniently: where a conversion yields nothing, text becomes empty, a number 0 and a count
// 1, instead of the row being refused as ReferenceProfile::fromJson would do. Code points are not
// checked against the tables, so an unlisted one is kept as it is. Whether the result is usable is
// for validateTypographicProfile to say.
TypographicProfile TypographicProfile::fromMap(const PlainMap& row) {
  auto text = [&row](const char* key) { return textForm(row.find(key)).value_or(""); };
  auto flag = [&row](const char* key) { return lenientBool(row.find(key)); };
  auto number = [&row](const char* key) { return lenientInt(row.find(key)).value_or(0); };
  auto count = [&row](const char* key) { return clampCount(lenientInt(row.find(key))); };
  TypographicProfile p;
  p.id = text("GUIDTypographicProfile");
  p.name = text("Name");
  p.languageTag = text("LanguageCode");
  p.isDefaultForLanguage = flag("IsDefaultForLanguage");
  p.replaceApostropheToTypeset = flag("ReplaceAposToTypesetApos");
  p.replaceQuotesToCurved = flag("ReplaceQuotesToCurved");
  p.quoteLevel1Open = number("TypoQuotesLevel1Open");
  p.quoteLevel1Close = number("TypoQuotesLevel1Close");
  p.quoteLevel1Space = number("TypoQuotesLevel1Space");
  p.quoteLevel2Open = number("TypoQuotesLevel2Open");
  p.quoteLevel2Close = number("TypoQuotesLevel2Close");
  p.quoteLevel2Space = number("TypoQuotesLevel2Space");
  p.quoteLevel3Open = number("TypoQuotesLevel3Open");
  p.quoteLevel3Close = number("TypoQuotesLevel3Close");
  p.quoteLevel3Space = number("TypoQuotesLevel3Space");
  p.rangeDashType = number("RangeDashType");
  p.replaceOeToLigature = flag("ReplaceOEtoLigature");
  p.replacePeriodsToEllipsis = flag("ReplacePeriodsToEllipsis");
  p.replaceSpacedHyphenToDash = flag("ReplaceSpacedHyphenToDash");
  p.removeSquareBrackets = flag("RemoveSquareBrackets");
  p.customReplacements = text("CustomReplacements");
  p.spaceBeforeEllipsis = number("SpaceBeforeEllipsis");
  p.spaceBeforeExclamationQuestion = number("SpaceBeforeExclamationQuestion");
  p.spaceBeforeColon = number("SpaceBeforeColon");
  p.spaceBeforeSemiColon = number("SpaceBeforeSemiColon");
  p.spaceBeforeEmDash = number("SpaceBeforeEmDash");
  p.spaceNumberAfterPeriodEllipsis = count("SpaceNumberAfterPeriodEllipsis");
  p.spaceNumberAfterExclamationQuestion = count("SpaceNumberAfterExclamationQuestion");
  p.spaceNumberAfterColon = count("SpaceNumberAfterColon");
  p.spaceAfterEmDash = number("SpaceAfterEmDash");
  // Stays an optional instead of going through text(), which would turn an absent id into an empty
  // one.
  p.defaultReferenceProfileId = textForm(row.find("DefaultReferenceProfileId"));
  return p;
}

// Covers the same fields that toMap writes. A new field belongs in both, and may be hashed only if
// it also takes part in equality, since equal profiles must hash alike.
std::size_t TypographicProfile::hashValue() const {
  std::size_t seed = 0;
  hashField(seed, id);
  hashField(seed, name);
  hashField(seed, languageTag);
  hashField(seed, isDefaultForLanguage);
  hashField(seed, replaceApostropheToTypeset);
  hashField(seed, replaceQuotesToCurved);
  // The braced list compiles only while all its members have one and the same type, so a field of
  // another type has to be hashed on its own.
  for (std::int64_t v : {quoteLevel1Open, quoteLevel1Close, quoteLevel1Space, quoteLevel2Open, quoteLevel2Close,
                         quoteLevel2Space, quoteLevel3Open, quoteLevel3Close, quoteLevel3Space, rangeDashType})
    hashField(seed, v);
  hashField(seed, replaceOeToLigature);
  hashField(seed, replacePeriodsToEllipsis);
  hashField(seed, replaceSpacedHyphenToDash);
  hashField(seed, removeSquareBrackets);
  hashField(seed, customReplacements);
  for (std::int64_t v : {spaceBeforeEllipsis, spaceBeforeExclamationQuestion, spaceBeforeColon, spaceBeforeSemiColon,
                         spaceBeforeEmDash})
    hashField(seed, v);
  hashField(seed, spaceNumberAfterPeriodEllipsis);
  hashField(seed, spaceNumberAfterExclamationQuestion);
  hashField(seed, spaceNumberAfterColon);
  hashField(seed, spaceAfterEmDash);
  hashField(seed, defaultReferenceProfileId);
  return seed;
}

// The last resort of resolveTypographicProfile. Fields not set here keep their member defaults.
TypographicProfile builtinNeutralTypographicProfile() {
  TypographicProfile p;
  p.id = "builtin-neutral-typographic";
  p.name = "Locale neutral";
  // Assigned directly, because 0 lies outside the range 1 to 2 that fromMap yields for the three
  // counts. If this profile were written with toMap and read back, they would become 1.
  p.spaceNumberAfterPeriodEllipsis = 0;
  p.spaceNumberAfterExclamationQuestion = 0;
  p.spaceNumberAfterColon = 0;
  return p;
}

namespace {

// Every rule of the English seed; the other built-ins start from it.
TypographicProfile englishBase() {
  // Id, name and language are left for the caller to fill in, and level 3 quotes stay at their
  // defaults. Removing square brackets and the space before an ellipsis are not set here; the
  // English seed adds them itself. A change here reaches every seed and also the French and
  // English results of defaultsForLanguage.
  TypographicProfile p;
  p.replaceApostropheToTypeset = true;
  p.replaceQuotesToCurved = true;
  p.quoteLevel1Open = 0x201C;
  p.quoteLevel1Close = 0x201D;
  p.quoteLevel2Open = 0x2018;
  p.quoteLevel2Close = 0x2019;
  p.rangeDashType = 0x2013;
  p.replacePeriodsToEllipsis = true;
  p.replaceSpacedHyphenToDash = true;
  return p;
}

}  // namespace

// All three are marked as default for their language, which is what resolveTypographicProfile
// looks for. The order counts too: with this list a request for "de" matches no language and gets
// the first default, English.
std::vector<TypographicProfile> seedTypographicProfiles() {
  TypographicProfile en = englishBase();
  en.id = "18f4ed0bd3654efdb3d0e2eedcbfcec0";
  en.name = "English";
  en.languageTag = "en";
  en.isDefaultForLanguage = true;
  en.removeSquareBrackets = true;
  en.spaceBeforeEllipsis = 0x0020;

  TypographicProfile fr = englishBase();
  fr.id = "b980a87e3d4c4ab6b26f386077235056";
  // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
  // of "ais" would be read as part of it. The Portuguese name needs no split, since "s" is not a
  // hex digit.
  fr.name = "Fran\xC3\xA7" "ais";
  fr.languageTag = "fr";
  fr.isDefaultForLanguage = true;
  // French moves the base quotes one level down: angle quotes with a no-break space at level 1,
  // the double curved ones at level 2 and the single ones at level 3. Levels 1 and 2 must be
  // overwritten, as englishBase has already filled them.
  fr.quoteLevel1Open = 0x00AB;
  fr.quoteLevel1Close = 0x00BB;
  fr.quoteLevel1Space = 0x00A0;
  fr.quoteLevel2Open = 0x201C;
  fr.quoteLevel2Close = 0x201D;
  fr.quoteLevel3Open = 0x2018;
  fr.quoteLevel3Close = 0x2019;
  fr.replaceOeToLigature = true;
  fr.removeSquareBrackets = true;
  // Thin spaces before exclamation and question marks and semicolons, but a narrow no-break space
  // before the colon.
  fr.spaceBeforeExclamationQuestion = 0x2009;
  fr.spaceBeforeColon = 0x202F;
  fr.spaceBeforeSemiColon = 0x2009;
  fr.spaceBeforeEmDash = 0x0020;
  fr.spaceAfterEmDash = 0x0020;

  // Keeps the English quotes and range dash from the base and adds only the spaces around the em
  // dash.
  TypographicProfile pt = englishBase();
  pt.id = "seed-typographic-pt";
  pt.name = "Portugu\xC3\xAAs";
  pt.languageTag = "pt";
  pt.isDefaultForLanguage = true;
  pt.spaceBeforeEmDash = 0x0020;
  pt.spaceAfterEmDash = 0x0020;

  return {en, fr, pt};
}

// Compares the whole trimmed, lower-cased tag, not its primary part: " FR " gives the French
// rules, while "fr-CA" takes the last branch and gets the id "defaults-fr-ca". Unlike the seeds,
// these profiles are not marked here as default for their language.
TypographicProfile defaultsForLanguage(std::string_view languageTag) {
  const std::string tag = trimmedLower(languageTag);
  if (tag == "fr") {
    TypographicProfile p = englishBase();
    p.id = "defaults-fr";
    p.name = "Fran\xC3\xA7" "ais";
    p.languageTag = "fr";
    // All three levels get the same angle quotes and no-break space, where the French seed changes
    // the quotes from level to level.
    for (auto* open : {&p.quoteLevel1Open, &p.quoteLevel2Open, &p.quoteLevel3Open}) *open = 0x00AB;
    for (auto* close : {&p.quoteLevel1Close, &p.quoteLevel2Close, &p.quoteLevel3Close}) *close = 0x00BB;
    for (auto* space : {&p.quoteLevel1Space, &p.quoteLevel2Space, &p.quoteLevel3Space}) *space = 0x00A0;
    p.replaceOeToLigature = true;
    // The same narrow no-break space before all of these marks; the French seed uses a thin space
    // for two of them.
    p.spaceBeforeExclamationQuestion = 0x202F;
    p.spaceBeforeColon = 0x202F;
    p.spaceBeforeSemiColon = 0x202F;
    p.spaceBeforeEmDash = 0x0020;
    p.spaceAfterEmDash = 0x0020;
    return p;
  }
  if (tag == "en") {
    TypographicProfile p = englishBase();
    p.id = "defaults-en";
    p.name = "English";
    p.languageTag = "en";
    // Differs from the English seed, which leaves the ligature rule as englishBase has it.
    p.replaceOeToLigature = true;
    p.spaceBeforeEllipsis = 0x0020;
    return p;
  }
  // Any other language gets member defaults under its own tag. An empty tag leads to an empty name
  // and language, which validateTypographicProfile refuses.
  TypographicProfile p;
  p.id = "defaults-" + tag;
  p.name = tag;
  p.languageTag = tag;
  return p;
}

// Returns the message of the first failed check, or nullopt when all pass, so a profile with
// several problems shows them one at a time.
std::optional<std::string> validateTypographicProfile(const TypographicProfile& profile,
                                                      const std::vector<TypographicProfile>& others) {
  if (trimSpaces(profile.name).empty()) return "Profile name must not be empty";
  if (trimSpaces(profile.languageTag).empty()) return "Applicable language is required";
  // Profiles with the same id are skipped, so others may include the stored copy of the one being
  // edited. Names are compared exactly: "English" and "english" count as different.
  for (const auto& other : others)
    if (other.id != profile.id && other.name == profile.name) return "Profile name must be unique";
  // Only level 1 is required; levels 2 and 3 may stay 0 even with curved quotes on.
  if (profile.replaceQuotesToCurved && (profile.quoteLevel1Open == 0 || profile.quoteLevel1Close == 0))
    return "Level 1 opening and closing quotes are required when curved quotes are enabled";
  return std::nullopt;
}

// Tries the chosen id, then the default for the language, then the first default of any language,
// and at last the neutral profile, so the caller gets a usable result even from an empty list. The
// profile is returned by value and does not depend on the list afterwards.
TypographicProfile resolveTypographicProfile(bool automatic, std::string_view languageTag,
                                             const std::vector<TypographicProfile>& profiles,
                                             const std::optional<std::string>& specificId) {
  // An id that is not in the list, for instance of a deleted profile, is no error: the search goes
  // on by language. In automatic mode the id is ignored.
  if (!automatic && specificId && !specificId->empty()) {
    for (const auto& p : profiles)
      if (p.id == *specificId) return p;
  }
  const std::string tag = trimmedLower(languageTag);
  if (!tag.empty()) {
    // Both sides are cut to the primary subtag, so "pt-BR" finds a profile for "pt" and also one
    // for "pt-PT". The first match in list order wins; an exact regional match further down is not
    // preferred.
    const std::string wanted = primarySubtag(tag);
    for (const auto& p : profiles) {
      if (!p.isDefaultForLanguage) continue;
      const std::string own = trimmedLower(p.languageTag);
      if (!own.empty() && primarySubtag(own) == wanted) return p;
    }
  }
  // Reached with an empty tag or when no default fits the language, so list order decides here as
  // well.
  for (const auto& p : profiles)
    if (p.isDefaultForLanguage) return p;
  return builtinNeutralTypographicProfile();
}

}  // namespace lumenar
