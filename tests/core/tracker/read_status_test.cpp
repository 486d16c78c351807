/*
 * Checks the codec for one book's read chapters, kept as text such as "1;3;5.012". A whole number
 * marks a chapter as read, and a fraction in thousandths marks one as partly read. Parsing yields
 * sorted doubles, the two status queries interpret them, and setReadStatus edits them and formats
 * the result again. Text that cannot be parsed raises an exception carrying the offending token,
 * except where the book is outside the canon, because then the text is not parsed at all.
 */
#include "core/tracker/read_status.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

// "1;2;...;n"
std::string chaptersUpTo(int n, const std::string& last = "") {
  std::string text;
  for (int c = 1; c <= n; ++c) text += (c > 1 ? ";" : "") + std::to_string(c);
  return text + last;
}

TEST(ReadStatusCodec, ParseTrimsSkipsEmptyTokensAndSorts) {
  EXPECT_EQ(ReadStatusCodec::parse(""), std::vector<double>{});
  EXPECT_EQ(ReadStatusCodec::parse("  \t "), std::vector<double>{});
  EXPECT_EQ(ReadStatusCodec::parse("3; 1 ;;2.5"), (std::vector<double>{1.0, 2.5, 3.0}));
  EXPECT_EQ(ReadStatusCodec::parse(";;7;"), std::vector<double>{7.0});
}

TEST(ReadStatusCodec, ATokenThatIsNoFiniteDecimalFailsWithIt) {
  // Common C parsers accept nan, inf, hexadecimal and exponents, so the codec has to be stricter
  // than they are. The 400 nines have a valid form but overflow a double.
  const std::vector<std::string> tokens = {"abc",  "nan", "inf",   "-inf", "Infinity",           "0x1p3",
                                           "1e3", "2,5", "1.2.3", "+-1",  std::string(400, '9')};
  for (const std::string& token : tokens) {
    SCOPED_TRACE(token);
    try {
      // The blanks around the token check that the exception reports it trimmed.
      ReadStatusCodec::parse("1; " + token + " ;3");
      ADD_FAILURE() << "did not throw";
    } catch (const ReadStatusFormatException& e) {
      EXPECT_STREQ(e.what(), "Invalid double");
      EXPECT_EQ(e.token(), token);
      EXPECT_EQ(e.displayText(), "FormatException: Invalid double: " + token);
    }
  }
  // Every operation that reads the text passes the failure on.
  EXPECT_THROW(ReadStatusCodec::chapterStatus(1, 1, "x"), ReadStatusFormatException);
  EXPECT_THROW(ReadStatusCodec::bookStatus(1, "x"), ReadStatusFormatException);
  EXPECT_THROW(ReadStatusCodec::setReadStatus(1, 2, true, "x"), ReadStatusFormatException);
}

TEST(ReadStatusCodec, FormatWritesWholeNumbersBare) {
  EXPECT_EQ(ReadStatusCodec::format({3.0, 1.0, 2.0}), "1;2;3");
  EXPECT_EQ(ReadStatusCodec::format({}), "");
  EXPECT_EQ(ReadStatusCodec::format({3.012, 1.0}), "1;3.012");
  EXPECT_EQ(ReadStatusCodec::format({2.5}), "2.5");
}

TEST(ReadStatusCodec, ChapterStatus) {
  struct Case {
    std::int64_t book;
    std::int64_t chapter;
    std::string text;
    std::int64_t expected;
  };
  // A partial mark gives the negated thousandths: 3.012 is -12 and 3.1 is -100. A whole mark wins
  // over a partial one in either order. 3.0004 comes to 0 thousandths and therefore counts as
  // read.
  const std::vector<Case> cases = {
      {1, 3, "1;3", 1},       {1, 3, "3.012", -12},  {1, 3, "1;2", 0},       {1, 3, "3.1", -100},
      {1, 3, "3;3.012", 1},   {1, 3, "3.012;3", 1},  {1, 3, "", 0},          {67, 1, "1", 0},
      {0, 1, "1", 0},         {1, 3, "3.0004", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " chapter " + std::to_string(c.chapter));
    EXPECT_EQ(ReadStatusCodec::chapterStatus(c.book, c.chapter, c.text), c.expected);
  }
  // A book outside the canon is never read.
  EXPECT_EQ(ReadStatusCodec::chapterStatus(67, 1, "not a number"), 0);
}

TEST(ReadStatusCodec, BookStatusOfGenesis) {
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, chaptersUpTo(50)), 1);
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, chaptersUpTo(49)), -1);
  // Chapter 50 is only partly read, so the book remains unfinished. The -1 here just means
  // started; it is not a count of thousandths as in chapterStatus.
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, chaptersUpTo(49, ";50.010")), -1);
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, "7"), -1);
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, ""), 0);
  EXPECT_EQ(ReadStatusCodec::bookStatus(67, "1"), 0);
}

TEST(ReadStatusCodec, SetReadStatus) {
  struct Case {
    std::int64_t book;
    std::int64_t chapter;
    bool read;
    std::string text;
    std::string expected;
  };
  // Chapter 0 stands for the whole book and replaces every mark, partial ones included. A book or
  // chapter out of range returns the text untouched, not even sorted. Marking chapter 3 as read
  // absorbs 3.012, but unmarking removes only the whole 3 and leaves the partial mark in place.
  const std::vector<Case> cases = {
      {1, 0, true, "", chaptersUpTo(50)},
      {1, 0, true, "3.012", chaptersUpTo(50)},
      {1, 0, false, "1;2", ""},
      {1, 51, true, "2;1", "2;1"},
      {1, -1, true, "2;1", "2;1"},
      {67, 1, true, "2;1", "2;1"},
      {67, 1, true, "not a number", "not a number"},
      {1, 3, true, "1;3.012", "1;3"},
      {1, 3, false, "1;3", "1"},
      {1, 3, false, "1", "1"},
      {1, 3, true, "5;1", "1;3;5"},
      {1, 3, true, "3", "3"},
      {1, 3, false, "3;3.012", "3.012"},
      {65, 1, true, "", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " chapter " + std::to_string(c.chapter));
    EXPECT_EQ(ReadStatusCodec::setReadStatus(c.book, c.chapter, c.read, c.text), c.expected);
  }
}

}  // namespace
}  // namespace lumenar
