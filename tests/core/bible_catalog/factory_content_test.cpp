// The factory content as a first start copies it into a new data folder,
// read with the program's own loaders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog.h"

namespace lumenar {
namespace {

// The catalog is loaded on the first call and then shared by the tests in the same process, since
// reading whole Bibles for each one would be slow. The tests only read it. The path starts at the
// source folder, so the working directory does not matter.
const BibleCatalog& factoryCatalog() {
  static const BibleCatalog catalog =
      BibleCatalog::loadFromBiblesDirectoryNow(std::string(LUMENAR_SOURCE_DIR) + "/assets/content/bibles");
  return catalog;
}

// Used in failure messages only, to name the verse in the same form as the files write it.
std::string reference(const Verse& verse) {
  return std::to_string(verse.book) + ":" + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse);
}

// Where the text of a verse is spaced unlike print: a doubled space, or a
// space before punctuation that follows a word directly. Empty when none.
std::string spacingFault(const std::u16string& text) {
  // The test is written as i + 1 < size because size - 1 would wrap around for an empty text. It
  // also keeps text[i + 1] in range, which means that a single space at the very end is not
  // reported.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u' ') continue;
    // This comes before the punctuation check, so two spaces before a comma are reported as a
    // doubled space. The scan stops at the first fault it finds.
    if (text[i + 1] == u' ') return "a doubled space";
    if (std::u16string_view(u".,;:!?").find(text[i + 1]) != std::u16string_view::npos) {
      // The mark is part of the result: "the LORD ;" gives "a space before ;", which tells a
      // maintainer what to search for in the verse.
      return "a space before " + utf16ToUtf8(text.substr(i + 1, 1));
    }
  }
  return "";
}

TEST(FactoryContent, LoadsWithoutIssues) {
  const BibleCatalog& catalog = factoryCatalog();
  EXPECT_TRUE(catalog.loadIssues().empty());
  // The list is compared whole, so adding or removing a factory edition means changing this line
  // too.
  EXPECT_EQ(catalog.editionIds(), (std::vector<std::string>{"en.kjv", "en.web"}));
  std::vector<std::pair<std::string, std::size_t>> tables;
  // Only the stem and the number of books are compared, which keeps a failure readable. French and
  // Portuguese have book tables here although no edition in those languages is shipped.
  for (const auto& [stem, books] : catalog.booksByStem()) tables.emplace_back(stem, books.size());
  EXPECT_EQ(tables, (std::vector<std::pair<std::string, std::size_t>>{{"en", 66}, {"fr", 66}, {"pt", 66}}));
}

TEST(FactoryContent, EveryVerseIsSpacedAsPrintIs) {
  for (const char* key : {"en.kjv", "en.web"}) {
    const OrmaxBible* edition = factoryCatalog().byAbbr(key);
    // A missing edition ends the test here, because the loop below would use a null pointer.
    ASSERT_NE(edition, nullptr) << key;
    for (const Verse& verse : edition->allVerses()) {
      // Comparing the fault's text with "" instead of testing a bool makes the failure print what
      // is wrong. EXPECT lets the loop go on, so one run lists all the badly spaced verses.
      EXPECT_EQ(spacingFault(verse.text), "") << key << " " << reference(verse) << ": " << utf16ToUtf8(verse.text);
    }
  }
}

// Verses whose texts once strayed from print: the divine name set in
// capitals in the King James text, a stray space in the World English Bible.
TEST(FactoryContent, VersesReadAsPrinted) {
  struct Case {
    const char* edition;
    std::int64_t book, chapter, verse;
    std::string text;
  };
  // Books are given by number, counted from Genesis as 1: 9, 16, 7 is 1 Samuel 16:7 and 19, 68, 4
  // is Psalm 68:4. The texts are compared in full, so a changed comma fails a case just as a lost
  // capital does.
  const std::vector<Case> cases = {
      {"en.kjv", 4, 23, 15, "And he said unto Balak, Stand here by thy burnt offering, while I meet the LORD yonder."},
      {"en.kjv", 5, 16, 10,
       "And thou shalt keep the feast of weeks unto the LORD thy God with a tribute of a freewill offering of thine "
       "hand, which thou shalt give unto the LORD thy God, according as the LORD thy God hath blessed thee:"},
      {"en.kjv", 5, 33, 12,
       "And of Benjamin he said, The beloved of the LORD shall dwell in safety by him; and the LORD shall cover him "
       "all the day long, and he shall dwell between his shoulders."},
      {"en.kjv", 9, 3, 17,
       "And he said, What is the thing that the LORD hath said unto thee? I pray thee hide it not from me: God do so "
       "to thee, and more also, if thou hide any thing from me of all the things that he said unto thee."},
      {"en.kjv", 9, 16, 7,
       "But the LORD said unto Samuel, Look not on his countenance, or on the height of his stature; because I have "
       "refused him: for the LORD seeth not as man seeth; for man looketh on the outward appearance, but the LORD "
       "looketh on the heart."},
      {"en.kjv", 11, 13, 22,
       "But camest back, and hast eaten bread and drunk water in the place, of the which the LORD did say to thee, "
       "Eat no bread, and drink no water; thy carcase shall not come unto the sepulchre of thy fathers."},
      {"en.kjv", 12, 23, 19,
       "And all the houses also of the high places that were in the cities of Samaria, which the kings of Israel had "
       "made to provoke the LORD to anger, Josiah took away, and did to them according to all the acts that he had "
       "done in Beth-el."},
      {"en.kjv", 14, 3, 1,
       "Then Solomon began to build the house of the LORD at Jerusalem in mount Moriah, where the LORD appeared unto "
       "David his father, in the place that David had prepared in the threshingfloor of Ornan the Jebusite."},
      {"en.kjv", 14, 17, 4,
       "But sought to the LORD God of his father, and walked in his commandments, and not after the doings of "
       "Israel."},
      {"en.kjv", 14, 18, 21,
       "And he said, I will go out, and be a lying spirit in the mouth of all his prophets. And the LORD said, Thou "
       "shalt entice him, and thou shalt also prevail: go out, and do even so."},
      {"en.kjv", 19, 68, 4,
       "Sing unto God, sing praises to his name: extol him that rideth upon the heavens by his name JAH, and rejoice "
       "before him."},
      {"en.web", 18, 30, 7, "They bray among the bushes. They are gathered together under the nettles."},
  };
  for (const Case& c : cases) {
    const OrmaxBible* edition = factoryCatalog().byAbbr(c.edition);
    ASSERT_NE(edition, nullptr) << c.edition;
    const Verse* verse = edition->getVerseByReference(c.book, c.chapter, c.verse);
    // A verse that is not found ends the whole test, so the cases after it are not checked in that
    // run. A wrong text only fails its own case.
    ASSERT_NE(verse, nullptr) << c.edition << " " << c.book << ":" << c.chapter << ":" << c.verse;
    // Verse texts are held as UTF-16; they are converted so that the expected texts can be plain
    // literals and failures print readably.
    EXPECT_EQ(utf16ToUtf8(verse->text), c.text) << c.edition << " " << reference(*verse);
  }
}

}  // namespace
}  // namespace lumenar
