#include "core/search/reference_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/verse_key.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using Keys = std::vector<std::int64_t>;

std::int64_t key(std::int64_t book, std::int64_t chapter, std::int64_t verse) {
  return verseKeyOf(book, chapter, verse);
}

// Verses from..to of one chapter.
Keys verses(std::int64_t book, std::int64_t chapter, std::int64_t from, std::int64_t to) {
  Keys keys;
  for (std::int64_t v = from; v <= to; ++v) keys.push_back(key(book, chapter, v));
  return keys;
}

// Every verse of a chapter by the default counts.
Keys chapter(std::int64_t book, std::int64_t c) {
  return verses(book, c, 1, (*defaultBookByUid(book)->verseCounts)[static_cast<std::size_t>(c - 1)]);
}

Keys concat(std::initializer_list<Keys> parts) {
  Keys out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Keys resolve(std::u16string_view text, const OrmaxBible& bible = test::defaultCountsBible(),
             const std::vector<ReferenceProfile>& profiles = {}) {
  const auto vocabulary = ReferenceSeparatorVocabulary::fromProfiles(profiles);
  return ReferenceHitResolver::resolve(text, bible, vocabulary, test::defaultEffectiveBooks());
}

std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

TEST(ReferenceResolverTest, ResolvesTypedReferences) {
  struct Case {
    std::u16string text;
    Keys expected;
  };
  const std::u16string spaces8(8, u' ');
  const std::u16string spaces9(9, u' ');
  const std::vector<Case> cases = {
      {u"John 3:16", {key(43, 3, 16)}},
      {u"jn 3:16", {key(43, 3, 16)}},
      {u"John3:16", {key(43, 3, 16)}},
      {u"JOHN 3:16", {key(43, 3, 16)}},
      {u"Gen. 1:1", {key(1, 1, 1)}},
      {u"John" + spaces8 + u"3:16", {key(43, 3, 16)}},
      {u"John" + spaces9 + u"3:16", {}},
      {u"John\u00a03:16", {key(43, 3, 16)}},
      {u"John 3", chapter(43, 3)},
      {u"John 3-4", concat({chapter(43, 3), chapter(43, 4)})},
      {u"John 4-3", concat({chapter(43, 3), chapter(43, 4)})},
      {u"John 3; 4", concat({chapter(43, 3), chapter(43, 4)})},
      {u"Jude 3-5", verses(65, 1, 3, 5)},
      {u"Jude 4", {key(65, 1, 4)}},
      {u"John 3:18-16", verses(43, 3, 16, 18)},
      {u"John 3:16, 18", {key(43, 3, 16), key(43, 3, 18)}},
      {u"John 3:16-18, 20", concat({verses(43, 3, 16, 18), {key(43, 3, 20)}})},
      {u"John 3:16,18-19 ;Acts 2:1", {key(43, 3, 16), key(43, 3, 18), key(43, 3, 19), key(44, 2, 1)}},
      {u"John 3:16; Acts 2:1", {key(43, 3, 16), key(44, 2, 1)}},
      {u"Acts 2:1; John 3:16", {key(44, 2, 1), key(43, 3, 16)}},
      {u"John 3:16; 3:16", {key(43, 3, 16)}},
      {u"John 3:16 and 4:2", {key(43, 3, 16)}},
      {u"John 3 is love", {}},
      {u"3:16", {}},
      {u"love", {}},
      {u"1 John 1:9", {key(62, 1, 9)}},
      {u"1Jn 1:9", {key(62, 1, 9)}},
      {u"John 3:36-4:2", {key(43, 3, 36), key(43, 4, 1), key(43, 4, 2)}},
      {u"John 3:36-4:2-5", concat({{key(43, 3, 36)}, verses(43, 4, 2, 5)})},
      {u"John 4:2-3:36", {}},
      {u"John 3:16-3:18, 20", verses(43, 3, 16, 18)},
      {u"John 3:35-5:1", concat({verses(43, 3, 35, 36), chapter(43, 4), {key(43, 5, 1)}})},
      {u"John 3:34-40", verses(43, 3, 34, 36)},
      {u"John 3:37", {}},
      {u"John 22", {}},
      {u"John 3:1000", {}},
      {u"John 3:16-999999999999999999999999", verses(43, 3, 16, 36)},
      {u"John 20-999999999", concat({chapter(43, 20), chapter(43, 21)})},
      {u"xjohn 3:16", {}},
      {u"John 3:16\u2013 18", verses(43, 3, 16, 18)},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.text), c.expected) << narrow(c.text);
}

TEST(ReferenceResolverTest, ForgetsTheCarriedBookAfterALongGap) {
  const std::u16string gap170(170, u' ');
  const std::u16string gap150(150, u' ');
  // The gap is measured from the end of the last citation to the next
  // separator, so it only bites when the blanks come before the separator.
  EXPECT_EQ(resolve(u"John 3" + gap170 + u"; 4"), chapter(43, 3));
  EXPECT_EQ(resolve(u"John 3" + gap150 + u"; 4"), concat({chapter(43, 3), chapter(43, 4)}));
  // After a separator, the blanks are skipped before the gap is looked at: the
  // 17 after "John 3:16;" and 170 blanks is still John 17.
  EXPECT_EQ(resolve(u"John 3:16;" + gap170 + u"17"), concat({{key(43, 3, 16)}, chapter(43, 17)}));
}

TEST(ReferenceResolverTest, VerseZeroBelongsToChaptersButNotToBridges) {
  const OrmaxBible bible = test::bibleFromText(
      "ormax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: Z\n",
      "19:3:0 Title\n19:3:1 a\n19:3:2 b\n19:4:0 Title\n19:4:1 c\n19:4:2 d\n19:5:0 Title\n19:5:1 e\n");
  EXPECT_EQ(resolve(u"Ps 3", bible), (Keys{key(19, 3, 0), key(19, 3, 1), key(19, 3, 2)}));
  EXPECT_EQ(resolve(u"Ps 3-4", bible),
            (Keys{key(19, 3, 0), key(19, 3, 1), key(19, 3, 2), key(19, 4, 0), key(19, 4, 1), key(19, 4, 2)}));
  EXPECT_EQ(resolve(u"Ps 3:2-5:1", bible), (Keys{key(19, 3, 2), key(19, 4, 1), key(19, 4, 2), key(19, 5, 1)}));
  EXPECT_EQ(resolve(u"Ps 3:0", bible), (Keys{key(19, 3, 0)}));
}

TEST(ReferenceResolverTest, ReadsTheSeparatorsOfUserProfiles) {
  auto fields = builtinNeutralReferenceProfile().fields();
  fields.id = "fr";
  fields.chapterVerseSeparator.assign(1, u'~');
  const std::vector<ReferenceProfile> profiles = {ReferenceProfile(fields)};
  EXPECT_EQ(resolve(u"John 3~16", test::defaultCountsBible(), profiles), (Keys{key(43, 3, 16)}));
  EXPECT_EQ(resolve(u"John 3~16"), Keys{});
}

ReferenceProfile profile(std::string id, std::optional<std::string> tag) {
  auto fields = builtinNeutralReferenceProfile().fields();
  fields.id = std::move(id);
  fields.languageTag = std::move(tag);
  return ReferenceProfile(fields);
}

std::vector<std::string> ids(const std::vector<ReferenceProfile>& profiles) {
  std::vector<std::string> out;
  for (const auto& p : profiles) out.push_back(p.id());
  return out;
}

TEST(ReferenceResolverTest, OrdersProfilesByEditionLanguage) {
  const std::vector<ReferenceProfile> profiles = {profile("a", std::nullopt), profile("b", "fr"),
                                                  profile("c", " EN "), profile("d", "pt"), profile("b", "de")};
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("fr", profiles)), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch(" pt-BR ", profiles)), (std::vector<std::string>{"d", "a", "b", "c"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("en-GB", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("enx", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  // A later profile that repeats an id can still be picked; the earlier one of that id is then left out.
  const auto german = orderReferenceProfilesForSearch("de", profiles);
  EXPECT_EQ(ids(german), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(german[0].languageTag(), "de");
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("fra", profiles)), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(normalizeBibleLanguageForSearch("  "), "en");
  EXPECT_EQ(normalizeBibleLanguageForSearch(" fr "), "fr");
}

}  // namespace
}  // namespace lumenar
