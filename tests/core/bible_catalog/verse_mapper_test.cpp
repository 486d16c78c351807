#include "core/bible_catalog/verse_mapper.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

using Range = std::optional<std::pair<std::int64_t, std::int64_t>>;

TEST(VerseMapperTest, ParsesRanges) {
  struct Case {
    const char* text;
    Range range;
  };
  const Case cases[] = {
      {"1-3", std::pair<std::int64_t, std::int64_t>{1, 3}},
      {" 1 - 3 {a-b-c}", std::pair<std::int64_t, std::int64_t>{1, 3}},
      {"5-5", std::pair<std::int64_t, std::int64_t>{5, 5}},
      {"3-1", std::nullopt},
      {"1-2-3", std::nullopt},
      {"-1-3", std::nullopt},
      {"1-", std::nullopt},
      {"a-b", std::nullopt},
      {"13", std::nullopt},
      {"1 {a-b}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRange(c.text), c.range) << c.text;
}

// The targets of the given verse keys, as text for a readable table: "=n" for
// an integer, the text itself for a range text, "-" for no target.
std::vector<std::string> targets(const ExpandedRemapping& r, std::initializer_list<std::int64_t> keys) {
  std::vector<std::string> out;
  for (auto k : keys) {
    const auto t = r.targetFor(k);
    if (!t) out.push_back("-");
    else if (const auto* n = std::get_if<std::int64_t>(&*t)) out.push_back("=" + std::to_string(*n));
    else out.push_back(std::get<std::string>(*t));
  }
  return out;
}

TEST(VerseMapperTest, ExpandsEntries) {
  using V = std::vector<std::string>;
  struct Case {
    PlainMap remapping;
    V expected;  // targets of 1001001, 1001002, 1001003
  };
  const Case cases[] = {
      {PlainMap{{"1001001", 2001001}}, V{"=2001001", "-", "-"}},
      {PlainMap{{" 1001002 ", " 2001001 "}}, V{"-", "=2001001", "-"}},
      // Equal lengths map one to one; other lengths map onto the first key.
      {PlainMap{{"1001001-1001003", "2001001-2001003"}}, V{"=2001001", "=2001002", "=2001003"}},
      {PlainMap{{"1001001-1001003", "2001001-2001005"}}, V{"=2001001", "=2001001", "=2001001"}},
      {PlainMap{{"1001001-1001003 {psalm title}", "2001001-2001002 {note}"}}, V{"=2001001", "=2001001", "=2001001"}},
      {PlainMap{{"1001001-1001002", 5}}, V{"=5", "=5", "-"}},
      {PlainMap{{"1001001-1001002", "7 {merged}"}}, V{"=7", "=7", "-"}},
      // A one-verse key keeps a range value as text, annotation and all.
      {PlainMap{{"1001001", "2001001-2001003"}}, V{"2001001-2001003", "-", "-"}},
      {PlainMap{{"1001001", "2001001-2001003 {x}"}}, V{"2001001-2001003 {x}", "-", "-"}},
      {PlainMap{{"1001001", "3-1"}}, V{"3-1", "-", "-"}},
      // Unreadable entries are skipped.
      {PlainMap{{"1001001", "2001001 {x}"}}, V{"-", "-", "-"}},
      {PlainMap{{"1001003-1001001", 5}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001-1001002-1001003", 5}}, V{"-", "-", "-"}},
      {PlainMap{{"abc", 5}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001", "abc"}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001", 1.5}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001", true}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001", nullptr}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001-1001002", 1.5}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001-1001002", PlainList{1}}}, V{"-", "-", "-"}},
      {PlainMap{{"1001001-1001002", "x {1}"}}, V{"-", "-", "-"}},
      // A later entry overwrites what an earlier one set.
      {PlainMap{{"1001001-1001003", 5}, {"1001002", 9}}, V{"=5", "=9", "=5"}},
      {PlainMap{{"1001002", 9}, {"1001001-1001003", 5}}, V{"=5", "=5", "=5"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(targets(VerseMapper::expandRemapping(c.remapping), {1001001, 1001002, 1001003}), c.expected)
        << plainToText(PlainValue(c.remapping));
  }
}

TEST(VerseMapperTest, RefusesRemappingsBeyondTheBound) {
  const std::string message = "FormatException: versification.remapping expands to more than 1000000 verse keys";
  const PlainMap cases[] = {
      PlainMap{{"0-1000000", 1}},
      PlainMap{{"0-9223372036854775807", 1}},
      PlainMap{{"1-600000", "1-600000"}, {"2000001-2600000", 2}},
  };
  for (const auto& remapping : cases) {
    try {
      VerseMapper::expandRemapping(remapping);
      ADD_FAILURE() << plainToText(PlainValue(remapping));
    } catch (const FormatException& e) {
      EXPECT_EQ(e.displayText(), message);
    }
  }
  EXPECT_EQ(VerseMapper::expandRemapping(PlainMap{{"1-1000000", 1}}).size(), 1000000u);
}

std::vector<Verse> versesAt(std::initializer_list<std::int64_t> keys) {
  std::vector<Verse> out;
  for (auto k : keys) out.push_back(Verse{.book = k / 1000000, .chapter = k / 1000 % 1000, .verse = k % 1000});
  return out;
}

std::vector<std::int64_t> keysAt(const VersificationIndex& index, std::size_t position) {
  const auto span = index.unifiedKeysAt(position);
  return {span.begin(), span.end()};
}

TEST(VersificationIndexTest, WithoutRemappingEveryVerseIsItsOwnKey) {
  const auto index = VersificationIndex::build(versesAt({1001001, 1001002}), ExpandedRemapping{});
  EXPECT_EQ(index.verseCount(), 2u);
  EXPECT_EQ(keysAt(index, 0), std::vector<std::int64_t>{1001001});
  EXPECT_EQ(keysAt(index, 1), std::vector<std::int64_t>{1001002});
  EXPECT_EQ(index.positionsCovering(1001002), std::vector<std::size_t>{1});
  EXPECT_TRUE(index.positionsCovering(1001003).empty());
  EXPECT_TRUE(index.unifiedKeysAt(5).empty());
}

TEST(VersificationIndexTest, ResolvesTargetsPerVerse) {
  const auto remapping = VerseMapper::expandRemapping(PlainMap{{"1001001", "2001001-2001003 {split}"},
                                                               {"1001002", 7},
                                                               {"1001003", 7},
                                                               {"1001004", "9-"},
                                                               {"1001005", "3-1"},
                                                               {"1001006", "-5"}});
  const auto index = VersificationIndex::build(
      versesAt({1001001, 1001002, 1001003, 1001004, 1001005, 1001006, 1001007}), remapping);
  using K = std::vector<std::int64_t>;
  EXPECT_EQ(keysAt(index, 0), (K{2001001, 2001002, 2001003}));
  EXPECT_EQ(keysAt(index, 1), K{7});
  EXPECT_EQ(keysAt(index, 2), K{7});
  EXPECT_EQ(keysAt(index, 3), K{});  // malformed range: no unified key
  EXPECT_EQ(keysAt(index, 4), K{});  // reversed range
  EXPECT_EQ(keysAt(index, 5), K{});  // a negative number is no range
  EXPECT_EQ(keysAt(index, 6), K{1001007});
  // One verse onto a range is found from every key of it.
  for (std::int64_t k : {2001001, 2001002, 2001003}) EXPECT_EQ(index.positionsCovering(k), std::vector<std::size_t>{0});
  // Several verses onto one key are listed in verse-key order.
  EXPECT_EQ(index.positionsCovering(7), (std::vector<std::size_t>{1, 2}));
  // The verse keys of remapped verses no longer lead to them.
  EXPECT_TRUE(index.positionsCovering(1001001).empty());
  EXPECT_TRUE(index.positionsCovering(1001004).empty());
}

TEST(VersificationIndexTest, ATargetWithoutDashAfterTheCutIsOneKey) {
  // "5 {a-b}" keeps its text (it holds "-"), and resolves to 5 once cut at "{".
  const auto index = VersificationIndex::build(versesAt({1001001}),
                                               VerseMapper::expandRemapping(PlainMap{{"1001001", "5 {a-b}"}}));
  EXPECT_EQ(keysAt(index, 0), std::vector<std::int64_t>{5});
}

TEST(VersificationIndexTest, RefusesRangeTargetsBeyondTheBound) {
  const auto remapping =
      VerseMapper::expandRemapping(PlainMap{{"1001001", "1-600000"}, {"1001002", "1000001-1600000"}});
  try {
    VersificationIndex::build(versesAt({1001001, 1001002}), remapping);
    ADD_FAILURE();
  } catch (const FormatException& e) {
    EXPECT_EQ(e.message(), "versification.remapping ranges give more than 1000000 unified keys");
  }
  // The same targets on a verse that the edition lacks cost nothing.
  EXPECT_EQ(VersificationIndex::build(versesAt({1001001}), remapping).unifiedKeysAt(0).size(), 600000u);
}

}  // namespace
}  // namespace lumenar
