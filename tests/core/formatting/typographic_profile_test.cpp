/*
 * Tests the typographic profile as a plain value: its seeds and language defaults, its reading
 * from and writing to a row of named values, its validation and the choice of one profile for a
 * text. Reading is lenient, so a bad stored value turns into a usable one and never stops the load
 * in these cases. Validation is the strict side and returns the first problem as text, or nothing.
 * The choice falls back step by step and ends at the built-in neutral profile, so a caller gets a
 * profile even when no stored one fits.
 */
#include "core/formatting/typographic_profile/typographic_profile.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(TypographicEnums, FromCodePoint) {
  // Zero stands for "no quote" in a profile, and it reads as empty just as a code point that is no
  // quote, such as the letter at 0x41.
  EXPECT_EQ(typographicQuoteTypeFromCodePoint(0), std::nullopt);
  EXPECT_EQ(typographicQuoteTypeFromCodePoint(0x22), TypographicQuoteType::quotationMark);
  EXPECT_EQ(typographicQuoteTypeFromCodePoint(0x2E42), TypographicQuoteType::doubleLowReversed9);
  EXPECT_EQ(typographicQuoteTypeFromCodePoint(0x41), std::nullopt);
  // The typed hyphen 0x2D is input to be replaced, not a dash to replace it with, so it maps to
  // none. The typographic hyphen 0x2010 is a type of its own.
  EXPECT_EQ(dashTypeFromCodePoint(0x2D), DashType::none);
  EXPECT_EQ(dashTypeFromCodePoint(0x2012), DashType::figureDash);
  EXPECT_EQ(spaceKindFromCodePoint(0x202F), SpaceKind::narrowNbsp);
  EXPECT_EQ(spaceKindFromCodePoint(-1), SpaceKind::none);
  EXPECT_EQ(allTypographicQuoteTypes().size(), 16u);
  EXPECT_EQ(codePoint(DashType::hyphen), U'\u2010');
  EXPECT_EQ(enumText(DashType::emDash), "DashType.emDash");
  EXPECT_EQ(enumText(TypographicQuoteType::singleLow9), "TypographicQuoteType.singleLow9");
  EXPECT_EQ(enumText(SpaceKind::thin), "SpaceKind.thin");
}

TEST(TypographicProfiles, SeedsAndNeutral) {
  const auto seeds = seedTypographicProfiles();
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[0].id, "18f4ed0bd3654efdb3d0e2eedcbfcec0");
  EXPECT_EQ(seeds[1].id, "b980a87e3d4c4ab6b26f386077235056");
  EXPECT_EQ(seeds[2].id, "seed-typographic-pt");
  // The literal is split because a hex escape takes in every hex digit after it; unsplit, the "a"
  // of "ais" would join the escape.
  EXPECT_EQ(seeds[1].name, "Fran\xC3\xA7" "ais");
  for (const auto& s : seeds) EXPECT_TRUE(s.isDefaultForLanguage) << s.name;
  EXPECT_FALSE(seeds[0].replaceOeToLigature);
  EXPECT_EQ(seeds[1].quoteLevel3Open, 0x2018);
  EXPECT_EQ(seeds[1].spaceBeforeExclamationQuestion, 0x2009);
  EXPECT_FALSE(seeds[2].removeSquareBrackets);
  const auto neutral = builtinNeutralTypographicProfile();
  EXPECT_EQ(neutral.id, "builtin-neutral-typographic");
  // Neutral differs from a default-constructed profile here, whose count is 1. With 0 the rules
  // leave the spacing after a colon as typed.
  EXPECT_EQ(neutral.spaceNumberAfterColon, 0);
  EXPECT_EQ(neutral.languageTag, "");
}

TEST(TypographicProfiles, DefaultsForLanguage) {
  // The tag is trimmed and put in lower case before the lookup, so "  FR " finds the French
  // defaults.
  const auto fr = defaultsForLanguage("  FR ");
  EXPECT_EQ(fr.id, "defaults-fr");
  // These defaults are not the French seed: there level 2 does not open with 0xAB, and square
  // brackets are handled by a separate setting of each.
  EXPECT_EQ(fr.quoteLevel2Open, 0xAB);
  EXPECT_EQ(fr.quoteLevel3Space, 0xA0);
  EXPECT_EQ(fr.spaceBeforeSemiColon, 0x202F);
  EXPECT_FALSE(fr.removeSquareBrackets);
  EXPECT_TRUE(defaultsForLanguage("en").replaceOeToLigature);

  // Only the whole tag is looked up. "fr-CA" does not fall back to "fr" but gets a bare profile,
  // whose name is the lower-case tag.
  const auto other = defaultsForLanguage("fr-CA");
  EXPECT_EQ(other.id, "defaults-fr-ca");
  EXPECT_EQ(other.name, "fr-ca");
  EXPECT_EQ(other.languageTag, "fr-ca");
  TypographicProfile expected;
  expected.id = "defaults-fr-ca";
  expected.name = "fr-ca";
  expected.languageTag = "fr-ca";
  EXPECT_EQ(other, expected);  // every rule off, one space after the marks
  EXPECT_EQ(other.spaceNumberAfterPeriodEllipsis, 1);
}

TEST(TypographicProfiles, CopyWithCarriesTheUnchangeableFields) {
  TypographicProfile p = seedTypographicProfiles()[0];
  p.customReplacements = "a=b";
  p.defaultReferenceProfileId = "ref";
  // Names only the field to change; everything else, including the two fields set above, has to
  // come from the source profile.
  const auto renamed = p.copyWith({.name = "Other"});
  EXPECT_EQ(renamed.name, "Other");
  EXPECT_EQ(renamed.customReplacements, "a=b");
  EXPECT_EQ(renamed.defaultReferenceProfileId, "ref");

  TypographicProfile q = p;
  q.customReplacements = "c=d";
  // Equality must take in the custom replacements too, or a change to them alone would pass
  // unnoticed. Equal profiles must also give equal hashes.
  EXPECT_NE(p, q);
  EXPECT_EQ(p.hashValue(), TypographicProfile(p).hashValue());
}

TEST(TypographicProfileRows, MissingKeysReadAsTheTableSays) {
  const auto p = TypographicProfile::fromMap(PlainMap{{"GUIDTypographicProfile", "x"}});
  TypographicProfile expected;
  expected.id = "x";
  EXPECT_EQ(p, expected);
  EXPECT_EQ(p.spaceNumberAfterExclamationQuestion, 1);
  EXPECT_EQ(p.defaultReferenceProfileId, std::nullopt);
}

TEST(TypographicProfileRows, LenientValues) {
  struct Case {
    PlainValue stored;
    int count;
  };
  // Counts end up as 1 or 2. Too large a number drops to 2 (5 gives 2), zero and negatives rise to
  // 1, fractions are cut (1.9 gives 1), and text that is no number gives the default of 1.
  for (const auto& c : {Case{5, 2}, Case{0, 1}, Case{-3, 1}, Case{"2", 2}, Case{1.9, 1}, Case{"abc", 1}}) {
    const auto p = TypographicProfile::fromMap(PlainMap{{"SpaceNumberAfterColon", c.stored}});
    EXPECT_EQ(p.spaceNumberAfterColon, c.count) << plainToText(c.stored);
  }
  struct Flag {
    PlainValue stored;
    bool value;
  };
  // Text counts as true for "Yes" and "1" but not with a blank in front; a number is true unless
  // it is zero; null is false.
  for (const auto& f : {Flag{"Yes", true}, Flag{" true", false}, Flag{2, true}, Flag{0.0, false}, Flag{"1", true},
                        Flag{nullptr, false}}) {
    const auto p = TypographicProfile::fromMap(PlainMap{{"IsDefaultForLanguage", f.stored}});
    EXPECT_EQ(p.isDefaultForLanguage, f.value) << plainToText(f.stored);
  }
  EXPECT_EQ(TypographicProfile::fromMap(PlainMap{{"TypoQuotesLevel1Open", "abc"}}).quoteLevel1Open, 0);
  EXPECT_EQ(TypographicProfile::fromMap(PlainMap{{"Name", 12}}).name, "12");
}

TEST(TypographicProfileRows, WriteAndReadBack) {
  auto profiles = seedTypographicProfiles();
  profiles.push_back(defaultsForLanguage("fr"));
  profiles[0].customReplacements = "x";
  profiles[1].defaultReferenceProfileId = "ref-1";
  // Covers both states of the optional fields, set and unset, since each profile must come back
  // equal after a trip through its row.
  for (const auto& p : profiles) EXPECT_EQ(TypographicProfile::fromMap(p.toMap()), p) << p.name;

  const PlainMap row = seedTypographicProfiles()[0].toMap();
  // The two optional texts differ when unset: the reference id has no key at all, while the custom
  // replacements are written as empty text.
  EXPECT_FALSE(row.contains("DefaultReferenceProfileId"));
  ASSERT_TRUE(row.contains("CustomReplacements"));
  EXPECT_EQ(row.find("CustomReplacements")->asText(), "");
  // Glyphs are stored as plain decimal code points: 8220 is 0x201C.
  EXPECT_EQ(row.find("TypoQuotesLevel1Open")->asInt(), 8220);
  EXPECT_EQ(row.entries().front().first, "GUIDTypographicProfile");
  // Counts the keys of a row without the reference id. A new stored field changes this number,
  // which is a reminder to check the reading side as well.
  EXPECT_EQ(row.size(), 30u);
}

TEST(TypographicProfileValidation, ChecksInOrder) {
  const auto en = seedTypographicProfiles()[0];
  const std::vector<TypographicProfile> others = {en};
  // The new id makes this a different profile with the same name as the existing one, which the
  // uniqueness check below depends on.
  auto fresh = en.copyWith({.id = "new"});
  EXPECT_EQ(validateTypographicProfile(fresh.copyWith({.name = "  "}), others), "Profile name must not be empty");
  EXPECT_EQ(validateTypographicProfile(fresh.copyWith({.languageTag = " "}), others),
            "Applicable language is required");
  EXPECT_EQ(validateTypographicProfile(fresh, others), "Profile name must be unique");
  // The uniqueness check does not trim and counts case.
  EXPECT_EQ(validateTypographicProfile(fresh.copyWith({.name = "English "}), others), std::nullopt);
  EXPECT_EQ(validateTypographicProfile(fresh.copyWith({.name = "english"}), others), std::nullopt);
  // The name is changed as well, so that the duplicate name cannot be what is reported and the
  // missing closing quote is reached.
  EXPECT_EQ(validateTypographicProfile(fresh.copyWith({.name = "E2", .quoteLevel1Close = 0}), others),
            "Level 1 opening and closing quotes are required when curved quotes are enabled");
  // A profile is not compared with itself: the entry with the same id is skipped, so saving an
  // edited profile under its old name works.
  EXPECT_EQ(validateTypographicProfile(en, others), std::nullopt);
}

TEST(TypographicProfileChoice, Resolve) {
  auto profiles = seedTypographicProfiles();
  // The first argument selects automatic choice. With false, the given id decides, even against
  // the language: here English text gets the French profile.
  EXPECT_EQ(resolveTypographicProfile(false, "en", profiles, profiles[1].id).id, profiles[1].id);
  // A specific id that is gone behaves as automatic.
  EXPECT_EQ(resolveTypographicProfile(false, "fr", profiles, "gone").id, profiles[1].id);
  // In automatic mode the given id is ignored, and "pt-BR" finds the profile for "pt" by its
  // primary language.
  EXPECT_EQ(resolveTypographicProfile(true, "pt-BR", profiles, profiles[1].id).id, "seed-typographic-pt");
  // An empty language and one without a profile both end at the first seed.
  EXPECT_EQ(resolveTypographicProfile(true, "", profiles, std::nullopt).id, profiles[0].id);
  EXPECT_EQ(resolveTypographicProfile(true, "de", profiles, std::nullopt).id, profiles[0].id);
  // Automatic choice considers only profiles marked as default. With no mark left, even the
  // matching French profile is passed over.
  for (auto& p : profiles) p.isDefaultForLanguage = false;
  EXPECT_EQ(resolveTypographicProfile(true, "fr", profiles, std::nullopt), builtinNeutralTypographicProfile());
}

}  // namespace
}  // namespace lumenar
