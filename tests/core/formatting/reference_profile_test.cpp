/*
 * Covers the reference profile model, its conversion to and from a row map, and the separator
 * vocabulary collected from profiles. A row goes through ReferenceProfile::fromJson, which checks
 * value kinds and falls back to defaults for unknown texts, and toJson writes a map that reads
 * back as an equal profile. ReferenceSeparatorVocabulary::fromProfiles then merges the separators
 * of the given profiles with a built-in set for each role. Separators are UTF-16 in the model but
 * UTF-8 in the rows.
 */
#include "core/formatting/reference_profile/reference_profile.h"

#include <gtest/gtest.h>

#include "core/formatting/argument_error.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

// Holds just the required keys, so optional fields show their defaults. An extra entry with an
// existing key replaces that value, which is how tests spoil a single field.
PlainMap row(std::initializer_list<PlainMap::Entry> extra = {}) {
  PlainMap r = {{"id", "p1"},
                {"name", "Profile"},
                {"chapter_verse_separator", ","},
                {"verse_range_separator", "\xE2\x80\x93"},
                {"chapter_span_separator", " - "},
                {"passage_group_separator", " / "}};
  for (const auto& [k, v] : extra) r.set(k, v);
  return r;
}

// Copies the members in their stored order, so the comparisons check order as well as content.
std::vector<std::u16string> members(const SeparatorSet& set) {
  return {set.members().begin(), set.members().end()};
}

TEST(ReferenceProfileModel, BuiltinNeutral) {
  const ReferenceProfile p = builtinNeutralReferenceProfile();
  EXPECT_EQ(p.id(), "builtin-neutral");
  EXPECT_EQ(p.name(), "Locale neutral");
  EXPECT_EQ(p.chapterVerseSeparator(), u":");
  EXPECT_EQ(p.verseRangeSeparator(), u"-");
  EXPECT_EQ(p.chapterSpanSeparator(), u"; ");
  EXPECT_EQ(p.passageGroupSeparator(), u"; ");
  EXPECT_EQ(p.listSeparatorWithinChapter(), u", ");
  EXPECT_TRUE(p.includeBookNameOnEverySegment());
  EXPECT_EQ(p.bookCasing(), std::nullopt);
  EXPECT_EQ(p, builtinNeutralReferenceProfile());
  // Equal profiles must hash alike, even when built separately.
  EXPECT_EQ(p.hashValue(), builtinNeutralReferenceProfile().hashValue());
}

TEST(ReferenceProfileModel, EmptyRequiredSeparatorIsRefused) {
  auto fields = builtinNeutralReferenceProfile().fields();
  // Two separators are emptied, but the error names verseRangeSeparator, so that one is checked
  // before chapterSpanSeparator.
  fields.verseRangeSeparator.clear();
  fields.chapterSpanSeparator.clear();
  try {
    // The braces matter: with parentheses this would declare a new variable called fields instead
    // of building a profile from it.
    ReferenceProfile{fields};
    FAIL() << "expected an argument error";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.name(), "verseRangeSeparator");
    EXPECT_STREQ(e.what(), "Invalid argument (verseRangeSeparator): must be non-empty: \"\"");
  }
}

TEST(ReferenceProfileRows, ReadsEnumsExactly) {
  const ReferenceProfile plain = ReferenceProfile::fromJson(row());
  EXPECT_EQ(plain.chapterVerseSeparator(), u",");
  EXPECT_EQ(plain.verseRangeSeparator(), u"\u2013");
  EXPECT_EQ(plain.languageTag(), std::nullopt);
  EXPECT_EQ(plain.listSeparatorWithinChapter(), std::nullopt);
  EXPECT_EQ(plain.bookNameStyle(), ReferenceBookNameStyle::full);
  EXPECT_EQ(plain.leadingNumberSpace(), ReferenceLeadingNumberSpace::normal);
  EXPECT_TRUE(plain.includeBookNameOnEverySegment());
  EXPECT_EQ(plain.bookCasing(), std::nullopt);

  // Matching is exact and forgiving: "short" is taken, while "Short" gives the default without an
  // error.
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"book_name_style", "short"}})).bookNameStyle(),
            ReferenceBookNameStyle::shortName);
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"book_name_style", "Short"}})).bookNameStyle(),
            ReferenceBookNameStyle::full);
  // Both spellings must be read, since toJson writes "narrowNbsp" while rows may also hold
  // "narrow_nbsp".
  for (const char* s : {"narrow_nbsp", "narrowNbsp"})
    EXPECT_EQ(ReferenceProfile::fromJson(row({{"leading_number_space", s}})).leadingNumberSpace(),
              ReferenceLeadingNumberSpace::narrowNbsp);
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"leading_number_space", "NBSP"}})).leadingNumberSpace(),
            ReferenceLeadingNumberSpace::normal);
  // An unknown casing leaves the field unset instead of choosing one of the enum values.
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"book_casing", "TitleCase"}})).bookCasing(), std::nullopt);
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"book_casing", "title_case"}})).bookCasing(),
            ReferenceBookCasing::titleCase);
  EXPECT_EQ(ReferenceProfile::fromJson(row({{"book_casing", "as_is"}})).bookCasing(), ReferenceBookCasing::asIs);
  EXPECT_FALSE(ReferenceProfile::fromJson(row({{"include_book_name_on_every_segment", false}}))
                   .includeBookNameOnEverySegment());
  // An explicit null counts as a missing key, so the default of true applies.
  EXPECT_TRUE(ReferenceProfile::fromJson(row({{"include_book_name_on_every_segment", nullptr}}))
                  .includeBookNameOnEverySegment());
}

TEST(ReferenceProfileRows, RejectedRows) {
  // A missing key or a value of the wrong kind is a type error, even for fields where an unknown
  // text is accepted. Text of the right kind that breaks a rule, such as an empty separator, is an
  // ArgumentError.
  PlainMap missing = row();
  missing.erase("name");
  EXPECT_THROW(ReferenceProfile::fromJson(missing), OrmaxValueTypeError);
  EXPECT_THROW(ReferenceProfile::fromJson(row({{"chapter_verse_separator", 1}})), OrmaxValueTypeError);
  EXPECT_THROW(ReferenceProfile::fromJson(row({{"include_book_name_on_every_segment", "yes"}})), OrmaxValueTypeError);
  EXPECT_THROW(ReferenceProfile::fromJson(row({{"book_name_style", 2}})), OrmaxValueTypeError);
  EXPECT_THROW(ReferenceProfile::fromJson(row({{"chapter_verse_separator", ""}})), ArgumentError);
}

TEST(ReferenceProfileRows, WriteAndReadBack) {
  auto fields = builtinNeutralReferenceProfile().fields();
  // The values set here differ from what fromJson assumes for a missing key, so a field lost in
  // writing would make the final comparison fail.
  fields.languageTag = "fr";
  fields.bookNameStyle = ReferenceBookNameStyle::shortName;
  fields.leadingNumberSpace = ReferenceLeadingNumberSpace::narrowNbsp;
  fields.bookCasing = ReferenceBookCasing::allCaps;
  fields.includeBookNameOnEverySegment = false;
  const ReferenceProfile p{fields};
  const PlainMap json = p.toJson();
  EXPECT_EQ(json.find("book_name_style")->asText(), "short");
  EXPECT_EQ(json.find("leading_number_space")->asText(), "narrowNbsp");
  EXPECT_EQ(json.find("book_casing")->asText(), "allCaps");
  EXPECT_EQ(ReferenceProfile::fromJson(json), p);

  const PlainMap neutral = builtinNeutralReferenceProfile().toJson();
  // Unset optional fields are left out of the map and not written as null.
  EXPECT_FALSE(neutral.contains("language_tag"));
  EXPECT_FALSE(neutral.contains("book_casing"));
  // The map keeps insertion order, so this also fixes the order in which toJson adds its keys.
  std::vector<std::string> keys;
  for (const auto& [k, v] : neutral) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "chapter_verse_separator", "verse_range_separator",
                                            "chapter_span_separator", "passage_group_separator",
                                            "list_separator_within_chapter", "book_name_style",
                                            "leading_number_space", "include_book_name_on_every_segment"}));
}

TEST(ReferenceSeparatorVocabularyTest, BuiltinSets) {
  const auto v = ReferenceSeparatorVocabulary::fromProfiles({});
  EXPECT_EQ(members(v.chapterVerse()), (std::vector<std::u16string>{u":", u",", u"."}));
  EXPECT_EQ(members(v.verseRange()), (std::vector<std::u16string>{u"-", u"\u2013", u"\u2014"}));
  // Longer members stand before shorter ones in these sets, so a scan in this order tries "; "
  // before ";".
  EXPECT_EQ(members(v.chapterSpan()), (std::vector<std::u16string>{u"; ", u"-", u"\u2013", u"\u2014"}));
  EXPECT_EQ(members(v.passageGroup()), (std::vector<std::u16string>{u"; ", u";"}));
  EXPECT_EQ(members(v.withinChapter()), (std::vector<std::u16string>{u", ", u","}));
  // The comma belongs to two roles, so finding one does not settle which role it plays.
  EXPECT_TRUE(v.chapterVerse().contains(u","));
  EXPECT_TRUE(v.withinChapter().contains(u","));
  EXPECT_FALSE(v.chapterVerse().contains(u""));
}

TEST(ReferenceSeparatorVocabularyTest, UserProfilesAddTheirSeparatorsOnce) {
  auto withWithin = ReferenceProfile::fromJson(row({{"list_separator_within_chapter", " & "}}));
  // An empty within-chapter separator is allowed in a profile but adds no member to the
  // vocabulary. The other separators repeat those of the first profile and are added once.
  auto again = ReferenceProfile::fromJson(row({{"id", "p2"}, {"list_separator_within_chapter", ""}}));
  const std::vector<ReferenceProfile> profiles = {withWithin, again};
  const auto v = ReferenceSeparatorVocabulary::fromProfiles(profiles);
  EXPECT_EQ(v.chapterVerse().size(), 3u);  // "," was already there
  EXPECT_EQ(v.verseRange().size(), 3u);    // so was the en dash
  // The three-character " - " goes ahead of the two-character "; ", although it comes from a user
  // profile.
  EXPECT_EQ(members(v.chapterSpan()), (std::vector<std::u16string>{u" - ", u"; ", u"-", u"\u2013", u"\u2014"}));
  EXPECT_EQ(members(v.passageGroup()), (std::vector<std::u16string>{u" / ", u"; ", u";"}));
  EXPECT_EQ(members(v.withinChapter()), (std::vector<std::u16string>{u" & ", u", ", u","}));

  const auto none = ReferenceSeparatorVocabulary::fromProfiles(std::vector{ReferenceProfile::fromJson(row())});
  // A profile without this separator adds nothing, so just the two built-in members remain.
  EXPECT_EQ(none.withinChapter().size(), 2u);
}

}  // namespace
}  // namespace lumenar
