/*
 * Feeds hand-built maps to BibleMeta::fromMap and checks either the edition it returns or the
 * exact text of the error it raises. The first map holds the edition's own fields, its pages and
 * an optional "def" map of defaults; the second holds the book list. Tests that expect a plain
 * format error go through formatErrorOf, which turns the outcome into a string so that good and
 * bad inputs can share one table. Faults in the book list raise OrmaxValueTypeError instead and
 * are tested directly. Because only the first fault is reported, the order of the checks is part
 * of what is fixed here.
 */
#include "core/bible_catalog/bible_meta.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

// The Ormax handler stands first because, if that type also derives from FormatException, the
// second handler would catch it and hide the difference. Its return value matches no expected
// text, so the wrong kind of exception shows up as a failed comparison. An exception of another
// kind leaves the helper and fails the calling test.
std::string formatErrorOf(const PlainMap& bible, const PlainMap& books = {}) {
  try {
    BibleMeta::fromMap(bible, books);
  } catch (const OrmaxParseException&) {
    return "(an OrmaxParseException where a plain format error belongs)";
  } catch (const FormatException& e) {
    return e.displayText();
  }
  return "(no error)";
}

TEST(BibleMetaTest, ReadsTheBibleMap) {
  const PlainMap bible{{"id", "kjv"},
                       {"abbr", "KJV"},
                       {"name", "King James Version"},
                       {"language", "en"},
                       {"version", "1769"},
                       {"title", "Holy Bible"},
                       {"title_long", "The Holy Bible"},
                       {"author", "Various"},
                       {"publisher", "Pub"},
                       {"publisher_web", "https://example.org/kjv"},
                       {"year", 1769},
                       {"copyright", "Public domain"},
                       {"copyright_publication", "1769"},
                       {"usage_conditions", "Free"},
                       {"pages", PlainList{PlainMap{{"id", "about"}, {"title", " About "}, {"body", "Body\n"}}}}};
  // Books arrive in a map of their own, under "book", and not inside the bible map.
  const PlainMap books{{"book", PlainList{PlainMap{{"UID", 1}, {"Name", "Genesis"}, {"SortOrder", 10}}}}};
  const BibleMeta m = BibleMeta::fromMap(bible, books);
  EXPECT_EQ(m.id, "kjv");
  EXPECT_EQ(m.abbr, "KJV");
  EXPECT_EQ(m.name, "King James Version");
  EXPECT_EQ(m.language, "en");
  EXPECT_EQ(m.version, "1769");
  EXPECT_EQ(m.title, "Holy Bible");
  EXPECT_EQ(m.titleLong, "The Holy Bible");
  EXPECT_EQ(m.author, "Various");
  EXPECT_EQ(m.publisher, "Pub");
  EXPECT_EQ(m.publisherWeb, "https://example.org/kjv");
  EXPECT_EQ(m.copyright, "Public domain");
  EXPECT_EQ(m.copyrightPublication, "1769");
  EXPECT_EQ(m.usageConditions, "Free");
  ASSERT_EQ(m.books.size(), 1u);
  EXPECT_EQ(m.books[0].name, "Genesis");
  ASSERT_EQ(m.pages.size(), 1u);
  // The title " About " is trimmed, but the body keeps its final line feed.
  EXPECT_EQ(m.pages[0], (BiblePage{"about", "About", "Body\n"}));
  EXPECT_EQ(m.editionKey(), "kjv");
}

TEST(BibleMetaTest, EmptyMapsGiveAnEmptyEdition) {
  const BibleMeta m = BibleMeta::fromMap({}, {});
  EXPECT_EQ(m.id, std::nullopt);
  EXPECT_EQ(m.abbr, "");
  EXPECT_EQ(m.editionKey(), "");
  EXPECT_EQ(m.title, std::nullopt);
  EXPECT_EQ(m.copyright, std::nullopt);
  EXPECT_TRUE(m.books.empty());
  EXPECT_TRUE(m.pages.empty());
}

// The id field keeps its text exactly as given, and trimming happens only for the key: " lsg "
// stays " lsg " in id but gives the key "lsg". An id of "  " trims to nothing, so the key is the
// abbreviation "LSG". Numbers are turned into text first, so 1910 gives "1910", and a null id
// counts as absent.
TEST(BibleMetaTest, EditionKeyIsTheTrimmedIdElseTheAbbreviation) {
  struct Case {
    PlainMap bible;
    std::optional<std::string> id;
    std::string key;
  };
  const Case cases[] = {
      {PlainMap{{"id", "  "}, {"abbr", "LSG"}}, "  ", "LSG"},
      {PlainMap{{"id", " lsg "}, {"abbr", "LSG"}}, " lsg ", "lsg"},
      {PlainMap{{"id", ""}, {"abbr", "LSG"}}, "", "LSG"},
      {PlainMap{{"abbr", "LSG"}}, std::nullopt, "LSG"},
      {PlainMap{{"id", 1910}, {"abbr", "LSG"}}, "1910", "1910"},
      {PlainMap{{"id", nullptr}, {"abbr", 5}}, std::nullopt, "5"},
  };
  for (const auto& c : cases) {
    const BibleMeta m = BibleMeta::fromMap(c.bible, {});
    EXPECT_EQ(m.id, c.id);
    EXPECT_EQ(m.editionKey(), c.key);
  }
}

// A text counts as blank when only white space is left after trimming, and then the default is
// taken. The title "   " gives way to "Def title", while the author " Own " has content and wins
// with its spaces. The publisher fields have their defaults one level deeper, in the "edition" map
// inside "def".
TEST(BibleMetaTest, BlankOptionalTextsFallBackToTheDefaults) {
  const PlainMap def{{"title", "Def title"},
                     {"title_long", "Def long"},
                     {"author", "Def author"},
                     {"edition", PlainMap{{"publisher", "Def pub"}, {"publisher_web", "http://def.example"}}}};
  const BibleMeta m = BibleMeta::fromMap(
      PlainMap{{"title", "   "}, {"author", " Own "}, {"copyright", "  "}, {"usage_conditions", ""}, {"def", def}}, {});
  EXPECT_EQ(m.title, "Def title");
  EXPECT_EQ(m.titleLong, "Def long");
  EXPECT_EQ(m.author, " Own ");  // untrimmed
  EXPECT_EQ(m.publisher, "Def pub");
  EXPECT_EQ(m.publisherWeb, "http://def.example");
  EXPECT_EQ(m.copyright, "  ");  // a blank copyright remains
  EXPECT_EQ(m.usageConditions, "");
  // A "def" or "edition" that is not a map is ignored.
  EXPECT_EQ(BibleMeta::fromMap(PlainMap{{"def", "x"}}, {}).title, std::nullopt);
  // Here "def" is a proper map and only the inner "edition" has the wrong type; that level is
  // ignored without an error as well.
  EXPECT_EQ(BibleMeta::fromMap(PlainMap{{"def", PlainMap{{"edition", 3}}}}, {}).publisher, std::nullopt);
  // Non-text values are turned into text.
  EXPECT_EQ(BibleMeta::fromMap(PlainMap{{"title", 1.5}}, {}).title, "1.5");
}

// Nothing is converted for a year: the double 1910.0 is refused although its value is whole, and
// so are the text "1910" and the boolean true. A null year counts as absent, which sends the check
// on to the default's year. The message names the path of the value that failed, so the two
// sources can be told apart.
TEST(BibleMetaTest, YearsMustBeIntegers) {
  struct Case {
    PlainMap bible;
    std::string result;
  };
  // The year is text, so this default fails whenever it is read; a case using it that gives no
  // error proves the default was skipped.
  const PlainMap badDefYear{{"edition", PlainMap{{"year", "2001"}}}};
  const Case cases[] = {
      {PlainMap{{"year", 1910}}, "(no error)"},
      {PlainMap{{"year", nullptr}}, "(no error)"},
      {PlainMap{{"year", 1910.0}}, "FormatException: bible.year must be an integer"},
      {PlainMap{{"year", "1910"}}, "FormatException: bible.year must be an integer"},
      {PlainMap{{"year", true}}, "FormatException: bible.year must be an integer"},
      {PlainMap{{"def", badDefYear}}, "FormatException: bible.def.edition.year must be an integer"},
      {PlainMap{{"year", nullptr}, {"def", badDefYear}}, "FormatException: bible.def.edition.year must be an integer"},
      // With a bible year the default's year is not looked at.
      {PlainMap{{"year", 1910}, {"def", badDefYear}}, "(no error)"},
      {PlainMap{{"def", PlainMap{{"edition", PlainMap{{"year", 2001}}}}}}, "(no error)"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatErrorOf(c.bible), c.result);
}

// The scheme is compared without regard to case, and the address is not trimmed, so one leading
// space is enough to refuse it. A percent sign needs two hexadecimal digits after it: "%C3%A9"
// passes and "%zz" does not, while a raw "é" is accepted. A bad address from the defaults is
// reported under bible.publisher_web, unlike a bad default year, whose message gives the full
// path.
TEST(BibleMetaTest, PublisherWebMustBeAnHttpAddress) {
  struct Case {
    const char* address;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.org", true},
      {"http://example.org/a?b=c#d", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"Http://example.org/%C3%A9", true},
      {"https://exemple.fr/édition", true},
      {"example.org", false},
      {"ftp://example.org", false},
      {"mailto:a@example.org", false},
      {" https://example.org", false},
      {"https://exa mple.org", false},
      {"https://example.org/%zz", false},
      {"https://example.org/<x>", false},
      {"1http://example.org", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatErrorOf(PlainMap{{"publisher_web", c.address}}),
              c.accepted ? "(no error)" : "FormatException: bible.publisher_web must be an http(s) URL")
        << c.address;
  }
  // A blank address is no address at all.
  EXPECT_EQ(BibleMeta::fromMap(PlainMap{{"publisher_web", "  "}}, {}).publisherWeb, std::nullopt);
  // The default's address is checked as well.
  EXPECT_EQ(formatErrorOf(PlainMap{{"def", PlainMap{{"edition", PlainMap{{"publisher_web", "x"}}}}}}),
            "FormatException: bible.publisher_web must be an http(s) URL");
}

// Each input has two faults, and the one reported shows which check ran first.
TEST(BibleMetaTest, ChecksRunInOrder) {
  // The year is checked before the address, the address before books and pages.
  EXPECT_EQ(formatErrorOf(PlainMap{{"year", "x"}, {"publisher_web", "x"}}),
            "FormatException: bible.year must be an integer");
  // Alone, the value 3 for pages would give "bible.pages must be a list".
  EXPECT_EQ(formatErrorOf(PlainMap{{"publisher_web", "x"}, {"pages", 3}}),
            "FormatException: bible.publisher_web must be an http(s) URL");
  // The exception type tells the order here: a bad page list raises a plain format error, so
  // OrmaxValueTypeError can only come from the book list, which is therefore read before the
  // pages.
  EXPECT_THROW(BibleMeta::fromMap(PlainMap{{"pages", 3}}, PlainMap{{"book", 3}}), OrmaxValueTypeError);
}

TEST(BibleMetaTest, PageDefects) {
  // Takes PlainValue for each field, and the cases spoil one field at a time, so that the message
  // can be traced to that field.
  auto page = [](PlainValue id, PlainValue title, PlainValue body) {
    return PlainValue(PlainMap{{"id", id}, {"title", title}, {"body", body}});
  };
  struct Case {
    PlainValue pages;
    std::string result;
  };
  // Null and an empty list both mean no pages, but an empty map is still the wrong type. Positions
  // in messages count from zero: a good page followed by 3 fails as pages[1]. A blank id is
  // reported as missing before the slug rule is applied, whereas " about" has content and fails as
  // a slug, since ids are not trimmed. A repeated id is reported for the list as a whole, without
  // a position.
  const Case cases[] = {
      {nullptr, "(no error)"},
      {PlainList{}, "(no error)"},
      {"x", "FormatException: bible.pages must be a list"},
      {PlainMap{}, "FormatException: bible.pages must be a list"},
      {PlainList{page("a", "T", "B"), 3}, "FormatException: bible.pages[1] must be a map"},
      {PlainList{page("  ", "T", "B")}, "FormatException: bible.pages[0] requires a non-empty id"},
      {PlainList{PlainMap{{"title", "T"}, {"body", "B"}}}, "FormatException: bible.pages[0] requires a non-empty id"},
      {PlainList{page("About", "T", "B")}, "FormatException: bible.pages[0] id \"About\" is not a slug"},
      {PlainList{page("1st", "T", "B")}, "FormatException: bible.pages[0] id \"1st\" is not a slug"},
      {PlainList{page(" about", "T", "B")}, "FormatException: bible.pages[0] id \" about\" is not a slug"},
      {PlainList{page("a.b", "T", "B")}, "FormatException: bible.pages[0] id \"a.b\" is not a slug"},
      {PlainList{page("about", " ", "B")}, "FormatException: bible.pages[0] requires a non-empty title"},
      {PlainList{page("about", "T", "\n")}, "FormatException: bible.pages[0] requires a non-empty body"},
      {PlainList{page("about", "T", "B"), page("about", "U", "C")},
       "FormatException: bible.pages duplicate id \"about\""},
      {PlainList{page("a-b_c9", "T", "B"), page("z", "T", "B")}, "(no error)"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatErrorOf(PlainMap{{"pages", c.pages}}), c.result);
}

// A slug starts with a lower-case ASCII letter and goes on with lower-case letters, digits, "-" or
// "_". The line feed in "a\n" is refused like any other foreign character, so a slug can't carry a
// hidden line end. Bytes outside ASCII are refused too.
TEST(BibleMetaTest, SlugScanner) {
  EXPECT_TRUE(isPageSlug("a"));
  EXPECT_TRUE(isPageSlug("about-the_text2"));
  EXPECT_FALSE(isPageSlug(""));
  EXPECT_FALSE(isPageSlug("_a"));
  EXPECT_FALSE(isPageSlug("-a"));
  EXPECT_FALSE(isPageSlug("aB"));
  EXPECT_FALSE(isPageSlug("a b"));
  EXPECT_FALSE(isPageSlug("a\n"));
  EXPECT_FALSE(isPageSlug("\xC3\xA9t\xC3\xA9"));
}

// Both a "book" value that is not a list and a list item that is not a map are type errors, while
// null simply means no books.
TEST(BibleMetaTest, BookListMustHoldMaps) {
  EXPECT_THROW(BibleMeta::fromMap({}, PlainMap{{"book", "x"}}), OrmaxValueTypeError);
  EXPECT_THROW(BibleMeta::fromMap({}, PlainMap{{"book", PlainList{"x"}}}), OrmaxValueTypeError);
  EXPECT_TRUE(BibleMeta::fromMap({}, PlainMap{{"book", nullptr}}).books.empty());
  try {
    BibleMeta::fromMap({}, PlainMap{{"book", PlainList{1}}});
  } catch (const OrmaxValueTypeError& e) {
    // The message names the path and the type found, without the "FormatException: " prefix that
    // displayText() gives in the other tests.
    EXPECT_STREQ(e.what(), "books.book items must be maps, got int");
  }
}

}  // namespace
}  // namespace lumenar
