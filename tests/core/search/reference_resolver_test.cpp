/*
 * Feeds citation text to ReferenceHitResolver::resolve and compares the verse keys it returns,
 * order included, with expected lists. A call needs the text, a Bible that decides which verses
 * exist, separators taken from profiles, and a book table that supplies the labels. The first
 * tests run on the default book table; the language tests use tables read from the factory content
 * and merged as one edition would see them. Those tables and merges are built on first use and
 * kept in function-local statics that the tests share. The last test leaves citations aside and
 * checks how profiles are ordered for an edition language.
 */
#include "core/search/reference_resolver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_books_document.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/verse_key.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using Keys = std::vector<std::int64_t>;

// Expected values are built with verseKeyOf, so no case spells out how a key is laid out.
std::int64_t key(std::int64_t book, std::int64_t chapter, std::int64_t verse) {
  return verseKeyOf(book, chapter, verse);
}

// Verses from..to of one chapter.
Keys verses(std::int64_t book, std::int64_t chapter, std::int64_t from, std::int64_t to) {
  // Both ends are included: 16 to 18 gives three keys. When from is greater than to, the list is
  // empty.
  Keys keys;
  for (std::int64_t v = from; v <= to; ++v) keys.push_back(key(book, chapter, v));
  return keys;
}

// Every verse of a chapter by the default counts.
Keys chapter(std::int64_t book, std::int64_t c) {
  // The counts are indexed from zero, so chapter c sits at c - 1. Neither the uid nor the chapter
  // is checked here: c must be at least 1 and no higher than the book's last chapter. Numbering
  // starts at verse 1, so a verse 0 is not part of this list.
  return verses(book, c, 1, (*defaultBookByUid(book)->verseCounts)[static_cast<std::size_t>(c - 1)]);
}

// Order and duplicates are kept as given. The resolver lists a repeated verse once, so the parts
// passed in must not overlap.
Keys concat(std::initializer_list<Keys> parts) {
  Keys out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Most cases need only the text. With no profiles the vocabulary still knows ":", ",", ";" and
// "-", which the plain cases rely on. The book table is the default one whichever Bible is passed,
// so labels do not come from the Bible under test.
Keys resolve(std::u16string_view text, const OrmaxBible& bible = test::defaultCountsBible(),
             const std::vector<ReferenceProfile>& profiles = {}) {
  const auto vocabulary = ReferenceSeparatorVocabulary::fromProfiles(profiles);
  return ReferenceHitResolver::resolve(text, bible, vocabulary, test::defaultEffectiveBooks());
}

// Serves failure messages only; the comparison uses the original text. Code units outside ASCII
// become a question mark, so "Né 8:10" is reported as "N? 8:10".
std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Reversed ends are swapped inside one level ("4-3", "3:18-16"), but a bridge running back to an
// earlier chapter ("4:2-3:36") names nothing. An end past the last verse or chapter is cut to it,
// so 3:34-40 stops at 36, while a start past it ("3:37") gives nothing. In a one-chapter book a
// bare number is a verse, hence Jude 4 is 65:1:4. A second hyphen after a bridge makes two
// citations: "3:36-4:2-5" is 3:36 and 4:2-5, without 4:1.
TEST(ReferenceResolverTest, ResolvesTypedReferences) {
  struct Case {
    std::u16string text;
    Keys expected;
  };
  // Eight blanks between the book and the chapter are still accepted. With nine the label and the
  // numbers no longer belong together and the whole text yields nothing.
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
      // The longest label wins, blanks inside it included, wherever it
      // stands in the text; a label inside a word is none.
      {u"see 1 John 2:1", {key(62, 2, 1)}},
      {u"Song of Solomon 2:1", {key(22, 2, 1)}},
      {u"johnny 3:16", {}},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each failing row, named by its text.
  for (const auto& c : cases) EXPECT_EQ(resolve(c.text), c.expected) << narrow(c.text);
}

// The separator decides what a bare number means: after ";" it is a chapter, as in "John 3; 4",
// and after "," it is a verse, as in "John 3:16, 18". Only a number followed by its own verse, as
// in ", 4:24", moves a comma list to another chapter. The blanks in "4 : 24" do not hide that
// pair.
TEST(ReferenceResolverTest, ACommaBeforeChapterAndVerseStartsACitationInTheSameBook) {
  struct Case {
    std::u16string text;
    Keys expected;
  };
  // In "John 3:16, 18, 4:2, 5-6" the 18 belongs to chapter 3, 4:2 changes the chapter at hand, and
  // 5-6 are then verses of chapter 4. In "John 3:16, 4:99, 5" the list stops at 4:99, so the 5
  // becomes neither 3:5 nor 4:5.
  const std::vector<Case> cases = {
      {u"Rom 8:28-30, 9:1", concat({verses(45, 8, 28, 30), {key(45, 9, 1)}})},
      {u"John 3:16, 4:24", {key(43, 3, 16), key(43, 4, 24)}},
      {u"John 3:16,4:24", {key(43, 3, 16), key(43, 4, 24)}},
      {u"John 3:16, 4 : 24", {key(43, 3, 16), key(43, 4, 24)}},
      // A bare number after the comma is still a verse of the chapter at hand,
      // and after a joined citation that chapter is the new one.
      {u"John 3:16-18, 20", concat({verses(43, 3, 16, 18), {key(43, 3, 20)}})},
      {u"John 3:16, 18, 4:2, 5-6", {key(43, 3, 16), key(43, 3, 18), key(43, 4, 2), key(43, 4, 5), key(43, 4, 6)}},
      {u"John 3:16, 4:1-5:2", concat({{key(43, 3, 16)}, chapter(43, 4), verses(43, 5, 1, 2)})},
      {u"John 3:36-4:2, 5:1", {key(43, 3, 36), key(43, 4, 1), key(43, 4, 2), key(43, 5, 1)}},
      {u"John 3:16-3:18, 20", verses(43, 3, 16, 18)},
      {u"John 3:16, 4:24; Acts 2:1", {key(43, 3, 16), key(43, 4, 24), key(44, 2, 1)}},
      {u"John 3:16, 4:24; 5:1", {key(43, 3, 16), key(43, 4, 24), key(43, 5, 1)}},
      {u"John 3:16, 3:16", {key(43, 3, 16)}},
      // A joined citation that names nothing ends the tail before its comma
      // and drops the book, as after any citation that names nothing.
      {u"John 3:16, 40:1; 5", {key(43, 3, 16)}},
      {u"John 3:16, 4:99, 5", {key(43, 3, 16)}},
      // A "," after the chapter is the chapter-verse separator itself.
      {u"John 3,16, 18", {key(43, 3, 16), key(43, 3, 18)}},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.text), c.expected) << narrow(c.text);
}

TEST(ReferenceResolverTest, ForgetsTheCarriedBookAfterALongGap) {
  // The two lengths bracket the limit without fixing it: 170 blanks lose the book and 150 keep it.
  // A changed limit passes as long as it stays between them.
  const std::u16string gap170(170, u' ');
  const std::u16string gap150(150, u' ');
  // The gap is measured from the end of the last citation to the next
  // separator, so it only bites when the blanks come before the separator.
  EXPECT_EQ(resolve(u"John 3" + gap170 + u"; 4"), chapter(43, 3));
  // John is still carried here, so the bare 4 after the semicolon is read as chapter 4 of John.
  EXPECT_EQ(resolve(u"John 3" + gap150 + u"; 4"), concat({chapter(43, 3), chapter(43, 4)}));
  // After a separator, the blanks are skipped before the gap is looked at: the
  // 17 after "John 3:16;" and 170 blanks is still John 17.
  EXPECT_EQ(resolve(u"John 3:16;" + gap170 + u"17"), concat({{key(43, 3, 16)}, chapter(43, 17)}));
}

TEST(ReferenceResolverTest, VerseZeroBelongsToChaptersButNotToBridges) {
  // A small Bible whose chapters 3 to 5 of book 19 each list a verse 0, something the chapter
  // helper above never produces. Existence is decided by this text, while "Ps" is still found in
  // the default book table.
  const OrmaxBible bible = test::bibleFromText(
      "ormax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: Z\n",
      "19:3:0 Title\n19:3:1 a\n19:3:2 b\n19:4:0 Title\n19:4:1 c\n19:4:2 d\n19:5:0 Title\n19:5:1 e\n");
  // A citation of a whole chapter takes in each verse the Bible lists for it, verse 0 first.
  EXPECT_EQ(resolve(u"Ps 3", bible), (Keys{key(19, 3, 0), key(19, 3, 1), key(19, 3, 2)}));
  // A range of whole chapters behaves the same way: verse 0 of chapter 4 stands between the two
  // chapters' verses.
  EXPECT_EQ(resolve(u"Ps 3-4", bible),
            (Keys{key(19, 3, 0), key(19, 3, 1), key(19, 3, 2), key(19, 4, 0), key(19, 4, 1), key(19, 4, 2)}));
  // A bridge from verse to verse counts from verse 1 in each later chapter. Going from 3:2 to 5:1
  // it passes through 4:1 and 4:2 and leaves out 4:0 and 5:0.
  EXPECT_EQ(resolve(u"Ps 3:2-5:1", bible), (Keys{key(19, 3, 2), key(19, 4, 1), key(19, 4, 2), key(19, 5, 1)}));
  // Naming verse 0 outright does find it; only bridges pass over it.
  EXPECT_EQ(resolve(u"Ps 3:0", bible), (Keys{key(19, 3, 0)}));
}

TEST(ReferenceResolverTest, ReadsTheSeparatorsOfUserProfiles) {
  // Starting from the neutral built-in fields keeps the rest of the profile valid, so the id and
  // the chapter-verse separator are the only differences.
  auto fields = builtinNeutralReferenceProfile().fields();
  fields.id = "fr";
  // Replaces the profile's separator with a lone tilde.
  fields.chapterVerseSeparator.assign(1, u'~');
  const std::vector<ReferenceProfile> profiles = {ReferenceProfile(fields)};
  EXPECT_EQ(resolve(u"John 3~16", test::defaultCountsBible(), profiles), (Keys{key(43, 3, 16)}));
  // Without the profile the tilde separates nothing. The result is empty rather than the whole of
  // chapter 3, just as "John 3 is love" yields nothing.
  EXPECT_EQ(resolve(u"John 3~16"), Keys{});
}

// The book tables shipped in the factory content.
const std::vector<BibleBook>& factoryTable(const std::string& language) {
  // The initialiser runs once, at the first call, so the three files are read a single time per
  // test run. The map is const afterwards, which keeps the returned references valid until the
  // program ends.
  static const std::map<std::string, std::vector<BibleBook>> tables = [] {
    std::map<std::string, std::vector<BibleBook>> out;
    for (const char* lang : {"en", "fr", "pt"}) {
      // LUMENAR_SOURCE_DIR must be defined as a string at compile time; the table files are looked
      // up below it.
      const std::string path = std::string(LUMENAR_SOURCE_DIR) + "/assets/content/bibles/bible-books." + lang + ".ormax";
      out[lang] = OrmaxBibleBooks::fromFile(path).books();
    }
    return out;
  }();
  // at() throws std::out_of_range for a language that was not loaded above, so a mistyped code
  // cannot pass as an empty table.
  return tables.at(language);
}

// Drives the loops over editions and source tables. Each entry must also be in the list that
// factoryTable loads; a language added only here makes its lookup throw.
const std::vector<std::string> kLanguages = {"en", "fr", "pt"};

// The effective books of an edition of the language in a data folder that
// also holds editions of the other two: its own table shared, the others as
// other editions' tables. That is where the tables' forms meet.
const std::vector<BibleBook>& factoryEffectiveBooks(const std::string& language) {
  // Holds one merged table per language. Map nodes do not move when others are added, so a
  // reference returned for "en" stays valid after "fr" is merged.
  static std::map<std::string, std::vector<BibleBook>> cache;
  // try_emplace puts in an empty vector and reports whether the language is new, so the merge
  // below is done once for each language.
  auto [it, inserted] = cache.try_emplace(language);
  if (inserted) {
    std::vector<BookListView> others;
    for (const auto& other : kLanguages) {
      if (other != language) others.push_back(factoryTable(other));
    }
    // The edition's own table goes in the last place and is kept out of the others. The position
    // matters for forms that tables dispute: "Jn" has to come out as John in the French edition
    // and as Jonah in the Portuguese one.
    it->second = mergeEffectiveBooks({}, others, factoryTable(language));
  }
  return it->second;
}

// Differs from resolve only in the book table. No language profile is passed, so "Jn 3,16" in the
// French cases is read with the separators that are known without one.
Keys resolveIn(const std::string& language, std::u16string_view text) {
  const auto vocabulary = ReferenceSeparatorVocabulary::fromProfiles({});
  return ReferenceHitResolver::resolve(text, test::defaultCountsBible(), vocabulary, factoryEffectiveBooks(language));
}

struct ReaderCitation {
  std::u16string text;
  Keys expected;
};

// The message names the language as well as the text, because the same citation can stand in
// several lists with different results.
void expectCitations(const std::string& language, const std::vector<ReaderCitation>& citations) {
  for (const auto& c : citations) EXPECT_EQ(resolveIn(language, c.text), c.expected) << language << ": " << narrow(c.text);
}

// Numbered books are written with and without the space ("1 Thess", "1Thess") and some forms with
// a final dot. For books of one chapter the number is a verse: "Obad 15" is 31:1:15 and "3 John 4"
// is 64:1:4.
TEST(ReferenceResolverTest, ReadsTheAbbreviationsEnglishReadersWrite) {
  expectCitations("en", {
      {u"Gen 1:1", {key(1, 1, 1)}}, {u"Gn 1:1", {key(1, 1, 1)}}, {u"Exod 20:3", {key(2, 20, 3)}},
      {u"Ex 20:3", {key(2, 20, 3)}}, {u"Lev 19:18", {key(3, 19, 18)}}, {u"Lv 19:18", {key(3, 19, 18)}},
      {u"Num 6:24", {key(4, 6, 24)}}, {u"Nm 6:24", {key(4, 6, 24)}}, {u"Deut 6:4", {key(5, 6, 4)}},
      {u"Dt 6:4", {key(5, 6, 4)}}, {u"Josh 1:9", {key(6, 1, 9)}}, {u"Judg 6:12", {key(7, 6, 12)}},
      {u"Ruth 1:16", {key(8, 1, 16)}}, {u"1 Sam 3:10", {key(9, 3, 10)}}, {u"1Sa 3:10", {key(9, 3, 10)}},
      {u"2 Sam. 7:12", {key(10, 7, 12)}}, {u"1 Kgs 19:12", {key(11, 19, 12)}}, {u"1 Kings 19:12", {key(11, 19, 12)}},
      {u"2Kgs 2:11", {key(12, 2, 11)}}, {u"1 Chr 16:34", {key(13, 16, 34)}}, {u"1 Chron 16:34", {key(13, 16, 34)}},
      {u"Neh 8:10", {key(16, 8, 10)}}, {u"Esth 4:14", {key(17, 4, 14)}}, {u"Ps 23:1", {key(19, 23, 1)}},
      {u"Psa 23:1", {key(19, 23, 1)}}, {u"Pss 23:1", {key(19, 23, 1)}}, {u"Prov 3:5", {key(20, 3, 5)}},
      {u"Prv 3:5", {key(20, 3, 5)}}, {u"Eccl 3:1", {key(21, 3, 1)}}, {u"Qoh 3:1", {key(21, 3, 1)}},
      {u"Song 2:4", {key(22, 2, 4)}}, {u"Cant 2:4", {key(22, 2, 4)}}, {u"SS 2:4", {key(22, 2, 4)}},
      {u"Isa 40:31", {key(23, 40, 31)}}, {u"Jer 29:11", {key(24, 29, 11)}}, {u"Lam 3:22", {key(25, 3, 22)}},
      {u"Ezek 37:1", {key(26, 37, 1)}}, {u"Dan 3:17", {key(27, 3, 17)}}, {u"Hos 6:6", {key(28, 6, 6)}},
      {u"Obad 15", {key(31, 1, 15)}}, {u"Jonah 2:2", {key(32, 2, 2)}}, {u"Jon 2:2", {key(32, 2, 2)}},
      {u"Mic 6:8", {key(33, 6, 8)}}, {u"Nah 1:7", {key(34, 1, 7)}}, {u"Hab 2:4", {key(35, 2, 4)}},
      {u"Zeph 3:17", {key(36, 3, 17)}}, {u"Hag 2:9", {key(37, 2, 9)}}, {u"Zech 9:9", {key(38, 9, 9)}},
      {u"Mal 3:10", {key(39, 3, 10)}}, {u"Matt 5:3", {key(40, 5, 3)}}, {u"Matt. 6:9-13", verses(40, 6, 9, 13)},
      {u"Mt 5:3", {key(40, 5, 3)}}, {u"Mark 1:1", {key(41, 1, 1)}}, {u"Mk 1:1", {key(41, 1, 1)}},
      {u"Luke 2:11", {key(42, 2, 11)}}, {u"Lk 2:11", {key(42, 2, 11)}}, {u"John 1:1", {key(43, 1, 1)}},
      {u"Jn 1:1", {key(43, 1, 1)}}, {u"Acts 2:38", {key(44, 2, 38)}}, {u"Rom 8:28", {key(45, 8, 28)}},
      {u"1 Cor 13:4", {key(46, 13, 4)}}, {u"2 Cor. 5:17", {key(47, 5, 17)}}, {u"Gal 5:22", {key(48, 5, 22)}},
      {u"Eph 2:8", {key(49, 2, 8)}}, {u"Phil 4:13", {key(50, 4, 13)}}, {u"Col 3:23", {key(51, 3, 23)}},
      {u"1 Thess 5:16-18", verses(52, 5, 16, 18)}, {u"1Thess 5:16", {key(52, 5, 16)}},
      {u"2 Thess. 3:10", {key(53, 3, 10)}}, {u"1 Tim 6:10", {key(54, 6, 10)}}, {u"Titus 2:11", {key(56, 2, 11)}},
      {u"Phlm 6", {key(57, 1, 6)}}, {u"Heb 11:1", {key(58, 11, 1)}}, {u"Jas 1:5", {key(59, 1, 5)}},
      {u"1 Pet 5:7", {key(60, 5, 7)}}, {u"1 John 4:8", {key(62, 4, 8)}}, {u"1 Jn 4:8", {key(62, 4, 8)}},
      {u"3 John 4", {key(64, 1, 4)}}, {u"Jude 24", {key(65, 1, 24)}}, {u"Rev 21:4", {key(66, 21, 4)}},
  });
}

// Accented and plain spellings both have to work: "Es" and "És" are book 23, "He" and "Hé" are
// book 58. In "Rm 8,28-30" the comma stands between chapter and verse, so the result is 8:28 to
// 8:30 and not a list of chapters.
TEST(ReferenceResolverTest, ReadsTheAbbreviationsFrenchReadersWrite) {
  expectCitations("fr", {
      {u"Gn 1:1", {key(1, 1, 1)}}, {u"Ex 20:3", {key(2, 20, 3)}}, {u"Lv 19:18", {key(3, 19, 18)}},
      {u"Nb 6:24", {key(4, 6, 24)}}, {u"Dt 6:4", {key(5, 6, 4)}}, {u"Jos 1:9", {key(6, 1, 9)}},
      {u"Jg 6:12", {key(7, 6, 12)}}, {u"1 S 3:10", {key(9, 3, 10)}}, {u"1S 3:10", {key(9, 3, 10)}},
      {u"1 R 19:12", {key(11, 19, 12)}}, {u"1 Ch 16:34", {key(13, 16, 34)}}, {u"Esd 7:10", {key(15, 7, 10)}},
      {u"Né 8:10", {key(16, 8, 10)}}, {u"Est 4:14", {key(17, 4, 14)}}, {u"Jb 19:25", {key(18, 19, 25)}},
      {u"Ps 23:1", {key(19, 23, 1)}}, {u"Pr 3:5", {key(20, 3, 5)}}, {u"Ec 3:1", {key(21, 3, 1)}},
      {u"Ct 2:4", {key(22, 2, 4)}}, {u"Es 40:31", {key(23, 40, 31)}}, {u"És 40:31", {key(23, 40, 31)}},
      {u"Jr 29:11", {key(24, 29, 11)}}, {u"Lm 3:22", {key(25, 3, 22)}}, {u"Ez 37:1", {key(26, 37, 1)}},
      {u"Dn 3:17", {key(27, 3, 17)}}, {u"Os 6:6", {key(28, 6, 6)}}, {u"Jl 2:28", {key(29, 2, 28)}},
      {u"Am 5:24", {key(30, 5, 24)}}, {u"Ab 15", {key(31, 1, 15)}}, {u"Jon 2:2", {key(32, 2, 2)}},
      {u"Mi 6:8", {key(33, 6, 8)}}, {u"Na 1:7", {key(34, 1, 7)}}, {u"Ha 2:4", {key(35, 2, 4)}},
      {u"So 3:17", {key(36, 3, 17)}}, {u"Ag 2:9", {key(37, 2, 9)}}, {u"Za 9:9", {key(38, 9, 9)}},
      {u"Ml 3:10", {key(39, 3, 10)}}, {u"Mt 5:3", {key(40, 5, 3)}}, {u"Mc 1:1", {key(41, 1, 1)}},
      {u"Lc 2:11", {key(42, 2, 11)}}, {u"Jn 3:16", {key(43, 3, 16)}}, {u"Jn 3,16", {key(43, 3, 16)}},
      {u"Ac 2:38", {key(44, 2, 38)}}, {u"Rm 8,28-30", verses(45, 8, 28, 30)}, {u"1 Co 13:4", {key(46, 13, 4)}},
      {u"Ga 5:22", {key(48, 5, 22)}}, {u"Ep 2:8", {key(49, 2, 8)}}, {u"Ph 4:13", {key(50, 4, 13)}},
      {u"Col 3:23", {key(51, 3, 23)}}, {u"1 Th 5:16-18", verses(52, 5, 16, 18)}, {u"1 Tm 6:10", {key(54, 6, 10)}},
      {u"Tt 2:11", {key(56, 2, 11)}}, {u"Phm 6", {key(57, 1, 6)}}, {u"He 11:1", {key(58, 11, 1)}},
      {u"Hé 11:1", {key(58, 11, 1)}}, {u"Jc 1:5", {key(59, 1, 5)}}, {u"1 P 5:7", {key(60, 5, 7)}},
      {u"1 Jn 4:8", {key(62, 4, 8)}}, {u"Jude 24", {key(65, 1, 24)}}, {u"Ap 21:4", {key(66, 21, 4)}},
  });
}

// Here an accent can tell two books apart: "Jo 3:16" is book 43 and "Jó 19:25" is book 18, so
// matching must not simply drop accents. "Êx" and "Ex" nevertheless both name book 2. "Jn" is book
// 32, unlike in the other two languages.
TEST(ReferenceResolverTest, ReadsTheAbbreviationsPortugueseReadersWrite) {
  expectCitations("pt", {
      {u"Gn 1:1", {key(1, 1, 1)}}, {u"Êx 20:3", {key(2, 20, 3)}}, {u"Ex 20:3", {key(2, 20, 3)}},
      {u"Lv 19:18", {key(3, 19, 18)}}, {u"Nm 6:24", {key(4, 6, 24)}}, {u"Dt 6:4", {key(5, 6, 4)}},
      {u"Js 1:9", {key(6, 1, 9)}}, {u"Jz 6:12", {key(7, 6, 12)}}, {u"Rt 1:16", {key(8, 1, 16)}},
      {u"1 Sm 3:10", {key(9, 3, 10)}}, {u"1Sm 3:10", {key(9, 3, 10)}}, {u"1 Rs 19:12", {key(11, 19, 12)}},
      {u"1 Cr 16:34", {key(13, 16, 34)}}, {u"Ed 7:10", {key(15, 7, 10)}}, {u"Ne 8:10", {key(16, 8, 10)}},
      {u"Et 4:14", {key(17, 4, 14)}}, {u"Jó 19:25", {key(18, 19, 25)}}, {u"Sl 23:1", {key(19, 23, 1)}},
      {u"Pv 3:5", {key(20, 3, 5)}}, {u"Ec 3:1", {key(21, 3, 1)}}, {u"Ct 2:4", {key(22, 2, 4)}},
      {u"Is 40:31", {key(23, 40, 31)}}, {u"Jr 29:11", {key(24, 29, 11)}}, {u"Lm 3:22", {key(25, 3, 22)}},
      {u"Ez 37:1", {key(26, 37, 1)}}, {u"Dn 3:17", {key(27, 3, 17)}}, {u"Os 6:6", {key(28, 6, 6)}},
      {u"Jl 2:28", {key(29, 2, 28)}}, {u"Am 5:24", {key(30, 5, 24)}}, {u"Ob 15", {key(31, 1, 15)}},
      {u"Jn 2:2", {key(32, 2, 2)}}, {u"Mq 6:8", {key(33, 6, 8)}}, {u"Na 1:7", {key(34, 1, 7)}},
      {u"Hc 2:4", {key(35, 2, 4)}}, {u"Sf 3:17", {key(36, 3, 17)}}, {u"Ag 2:9", {key(37, 2, 9)}},
      {u"Zc 9:9", {key(38, 9, 9)}}, {u"Ml 3:10", {key(39, 3, 10)}}, {u"Mt 5:3", {key(40, 5, 3)}},
      {u"Mc 1:1", {key(41, 1, 1)}}, {u"Lc 2:11", {key(42, 2, 11)}}, {u"Jo 3:16", {key(43, 3, 16)}},
      {u"At 2:38", {key(44, 2, 38)}}, {u"Rm 8:28", {key(45, 8, 28)}}, {u"1 Co 13:4", {key(46, 13, 4)}},
      {u"Gl 5:22", {key(48, 5, 22)}}, {u"Ef 2:8", {key(49, 2, 8)}}, {u"Fp 4:13", {key(50, 4, 13)}},
      {u"Cl 3:23", {key(51, 3, 23)}}, {u"1 Ts 5:16-18", verses(52, 5, 16, 18)}, {u"1 Tm 6:10", {key(54, 6, 10)}},
      {u"Tt 2:11", {key(56, 2, 11)}}, {u"Fm 6", {key(57, 1, 6)}}, {u"Hb 11:1", {key(58, 11, 1)}},
      {u"Tg 1:5", {key(59, 1, 5)}}, {u"1 Pe 5:7", {key(60, 5, 7)}}, {u"1 Jo 4:8", {key(62, 4, 8)}},
      {u"Jd 24", {key(65, 1, 24)}}, {u"Ap 21:4", {key(66, 21, 4)}},
  });
}

// Forms that two books carry in different tables; an edition reads them as
// its own language's table does. "Jn" is John in English and French, Jonah
// in Portuguese.
const std::set<std::string> kSharedAcrossLanguages = {"Jn"};

// Compares byte for byte, case included, and looks at abbreviations only, not at names. The first
// book in table order that carries the form wins.
std::int64_t uidOfForm(const std::vector<BibleBook>& table, const std::string& form) {
  for (const BibleBook& book : table) {
    for (const auto& abbreviation : book.abbreviations) {
      if (abbreviation == form) return book.uid;
    }
  }
  // Zero stands for a form that the table lacks. A form listed in kSharedAcrossLanguages but
  // absent from one table would make the test below expect a key in book 0, so such a form has to
  // be an abbreviation in each of the three tables.
  return 0;
}

// Collects each spelling a table gives for a book. The index name and the other names are optional
// and are added only when present. A spelling that occurs twice is kept twice, which merely
// repeats a check.
std::vector<std::string> formsOf(const BibleBook& book) {
  std::vector<std::string> forms = {book.name};
  forms.insert(forms.end(), book.abbreviations.begin(), book.abbreviations.end());
  if (book.indexName) forms.push_back(*book.indexName);
  if (book.otherNames) forms.insert(forms.end(), book.otherNames->begin(), book.otherNames->end());
  return forms;
}

// Every name and abbreviation of every table, with and without a final dot
// and, for a numbered book, without its space, names its own book in an
// edition of each language: no two books share a form where they meet.
TEST(ReferenceResolverTest, EveryFormOfTheFactoryTablesNamesItsBookInEveryLanguage) {
  // The outer loop picks the edition that reads, the next one the table a form comes from, so
  // French forms are also tried in the English and Portuguese editions.
  for (const auto& language : kLanguages) {
    for (const auto& source : kLanguages) {
      for (const BibleBook& book : factoryTable(source)) {
        for (const std::string& form : formsOf(book)) {
          // A shared form is expected to mean what the reading edition's table says. "Jn" taken
          // from the English table belongs to book 43 there, but in the Portuguese edition the
          // expected uid is 32. For other forms the book that carries them is the answer.
          const std::int64_t uid =
              kSharedAcrossLanguages.contains(form) ? uidOfForm(factoryTable(language), form) : book.uid;
          std::vector<std::string> typed = {form, form + "."};
          // "1 Sam" is also tried as "1Sam": the first character is kept and the space at index 1
          // is skipped. The size check comes first so that both indexes exist and something
          // follows the space. Cutting by bytes is sound because the digit and the space are
          // single bytes in UTF-8.
          if (form.size() > 2 && form[0] >= '1' && form[0] <= '3' && form[1] == ' ') typed.push_back(form.substr(0, 1) + form.substr(2));
          for (const std::string& text : typed) {
            // Chapter 1, verse 1 exists in each book, one-chapter books included, so a wrong
            // result points to the label and not to the numbers.
            EXPECT_EQ(resolveIn(language, utf8ToUtf16(text + " 1:1")), Keys{key(uid, 1, 1)})
                << language << " edition, " << source << " form \"" << text << "\"";
          }
        }
      }
    }
  }
}

// Only the id and the language tag vary; the other fields are those of the neutral profile. A
// missing tag stands for a profile tied to no language.
ReferenceProfile profile(std::string id, std::optional<std::string> tag) {
  auto fields = builtinNeutralReferenceProfile().fields();
  fields.id = std::move(id);
  fields.languageTag = std::move(tag);
  return ReferenceProfile(fields);
}

// Keeps order and repeats, so it shows both the ranking and whether a repeated id was left out. It
// cannot tell two profiles with the same id apart.
std::vector<std::string> ids(const std::vector<ReferenceProfile>& profiles) {
  std::vector<std::string> out;
  for (const auto& p : profiles) out.push_back(p.id());
  return out;
}

TEST(ReferenceResolverTest, OrdersProfilesByEditionLanguage) {
  // The list holds the awkward cases: a profile without a tag, a tag with blanks and capitals, and
  // the id "b" used twice with different languages.
  const std::vector<ReferenceProfile> profiles = {profile("a", std::nullopt), profile("b", "fr"),
                                                  profile("c", " EN "), profile("d", "pt"), profile("b", "de")};
  // The profile of the edition's language moves to the front and the rest keep their order. The
  // German "b" is dropped because the French one already holds that id.
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("fr", profiles)), (std::vector<std::string>{"b", "a", "c", "d"}));
  // Blanks around the language are ignored and "pt-BR" falls back to the profile tagged "pt".
  EXPECT_EQ(ids(orderReferenceProfilesForSearch(" pt-BR ", profiles)), (std::vector<std::string>{"d", "a", "b", "c"}));
  // An empty language counts as English, which the tag " EN " matches despite its blanks and
  // capitals.
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("en-GB", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("enx", profiles)), (std::vector<std::string>{"c", "a", "b", "d"}));
  // A later profile that repeats an id can still be picked; the earlier one of that id is then left out.
  const auto german = orderReferenceProfilesForSearch("de", profiles);
  EXPECT_EQ(ids(german), (std::vector<std::string>{"b", "a", "c", "d"}));
  // Both "b" profiles have the same id, so only the tag proves that the German one was chosen.
  EXPECT_EQ(german[0].languageTag(), "de");
  // "fra" does not match the tag "fr", and no English profile is moved up in its place: the order
  // stays as given, less the repeated id. "enx" above, by contrast, does select the English
  // profile.
  EXPECT_EQ(ids(orderReferenceProfilesForSearch("fra", profiles)), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(normalizeBibleLanguageForSearch("  "), "en");
  EXPECT_EQ(normalizeBibleLanguageForSearch(" fr "), "fr");
}

}  // namespace
}  // namespace lumenar
