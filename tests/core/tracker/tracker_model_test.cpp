/*
 * Exercises the tracker record from its stored map and back, then its copying, validation and
 * naming. Maps built by mapWith go through fromTrackerMap to show what reading forgives and what
 * it refuses, and toTrackerMap is checked for key order, number kinds and left-out entries. A
 * colour or mode word that can't be read falls back to the same default as a missing one.
 */
#include "core/tracker/tracker_model.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/base/error.h"
#include "core/ormax/ormax_errors.h"
#include "core/tracker/tracker_test_dates.h"

namespace lumenar {
namespace {

using testing::ymd;

// Lists the keys in the map's own iteration order, so comparing the result checks the order of
// writing as well as the names.
std::vector<std::string> keysOf(const PlainMap& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

// The map of a plain tracker with one key replaced.
PlainMap mapWith(const std::string& key, PlainValue value) {
  PlainMap map{{"GUIDTracker", "0123456789abcdef"}, {"Name", "Plan"}};
  // Overwrites GUIDTracker or Name when the key is one of these and otherwise adds a third entry,
  // so a case differs from a good tracker in one value.
  map.set(key, std::move(value));
  return map;
}

// Makes guid generation repeatable: byte i is 17 times i, so sixteen bytes come out as 0x00, 0x11,
// 0x22 up to 0xff. Beyond sixteen the cast wraps, since 16 * 17 = 272 becomes 16.
class FixedBytes final : public RandomBytesSource {
 public:
  void fill(std::span<std::uint8_t> out) override {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 17);
  }
};

TEST(ReadingTrackerMap, ATrackerWithoutDatesOrStatusWritesTheSixFixedKeys) {
  ReadingTracker tracker;
  tracker.guid = "g";
  const PlainMap map = tracker.toTrackerMap();
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"GUIDTracker", "Name", "Color", "TargetMode",
                                                   "StatLastReadProportion", "StatReadProportion"}));
  EXPECT_EQ(*map.find("Color"), PlainValue(std::int64_t{10092441}));
  EXPECT_EQ(*map.find("TargetMode"), PlainValue(std::int64_t{1}));
  // Reals even when whole.
  EXPECT_TRUE(map.find("StatReadProportion")->isReal());
  EXPECT_TRUE(map.find("StatLastReadProportion")->isReal());

  tracker.createdDate = ymd(2025, 3, 9);
  EXPECT_EQ(*tracker.toTrackerMap().find("CreatedDate"), PlainValue("2025-03-09"));
}

TEST(ReadingTrackerMap, DatesAndStatusFollowTheFixedKeysInOrder) {
  ReadingTracker tracker;
  tracker.guid = "g";
  // The dates are set in a mixed order, so the expected key order has to come from the writer.
  // Status 7 holds an empty text and is left out, and 5 comes before 40 because uids sort as
  // numbers; as texts, "40" would come first.
  tracker.statReadDate = ymd(2025, 1, 10);
  tracker.targetStart = ymd(987, 1, 1);
  tracker.createdDate = ymd(2025, 1, 1);
  tracker.targetDate = ymd(2025, 12, 31);
  tracker.statLastReadDate = ymd(2025, 1, 9);
  tracker.readStatus = {{40, "1;5.012"}, {5, "2"}, {7, ""}};
  const PlainMap map = tracker.toTrackerMap();
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"GUIDTracker", "Name", "Color", "TargetMode",
                                                   "StatLastReadProportion", "StatReadProportion", "CreatedDate",
                                                   "TargetDate", "TargetStart", "StatLastReadDate", "StatReadDate",
                                                   "readstatus"}));
  EXPECT_EQ(*map.find("TargetStart"), PlainValue("0987-01-01"));
  EXPECT_EQ(*map.find("readstatus"), PlainValue(PlainMap{{"5", "2"}, {"40", "1;5.012"}}));

  // Nothing but empty texts: no "readstatus" at all.
  tracker.readStatus = {{7, ""}};
  EXPECT_EQ(tracker.toTrackerMap().find("readstatus"), nullptr);
}

TEST(ReadingTrackerMap, StatusEntriesNeedANumericKeyAndAText) {
  // The key " 6 " is trimmed and -3 is accepted, while abc and 1.5 are no whole numbers and drop
  // out. Entry 7 has an empty text and 8 a null, so both vanish; the number 12 under 9 is turned
  // into the text "12".
  const PlainMap status{{"40", "1;2"}, {"5", "3"}, {" 6 ", "4"}, {"abc", "1"}, {"7", ""},
                        {"8", PlainValue()}, {"9", 12}, {"1.5", "1"}, {"-3", "2"}};
  const ReadingTracker tracker = ReadingTracker::fromTrackerMap(mapWith("readstatus", status), std::nullopt);
  EXPECT_EQ(tracker.readStatus, (std::map<std::int64_t, std::string>{
                                    {-3, "2"}, {5, "3"}, {6, "4"}, {9, "12"}, {40, "1;2"}}));
  // Written back in ascending order of the uid.
  EXPECT_EQ(*tracker.toTrackerMap().find("readstatus"),
            PlainValue(PlainMap{{"-3", "2"}, {"5", "3"}, {"6", "4"}, {"9", "12"}, {"40", "1;2"}}));
  // A status that is no map is no status.
  EXPECT_TRUE(ReadingTracker::fromTrackerMap(mapWith("readstatus", "1;2"), std::nullopt).readStatus.empty());
}

TEST(ReadingTrackerMap, ValuesReadLeniently) {
  struct Case {
    const char* label;
    std::string key;
    PlainValue value;
    std::function<bool(const ReadingTracker&)> check;
  };
  // A real colour is cut to its whole part, so 12.9 gives 12, and a flag is not taken as 0 or 1
  // but gives the default. Proportion texts follow the plain decimal form: 1e2 reads as 0.0, not
  // 100. An infinite proportion also becomes 0.0, while an infinite colour or mode is refused.
  const std::vector<Case> cases = {
      {"colour text with blanks", "Color", " 255 ", [](const auto& t) { return t.colorRef == 255; }},
      {"colour real", "Color", 12.9, [](const auto& t) { return t.colorRef == 12; }},
      {"colour word", "Color", "red", [](const auto& t) { return t.colorRef == 10092441; }},
      {"colour flag", "Color", true, [](const auto& t) { return t.colorRef == 10092441; }},
      {"mode 3", "TargetMode", 3, [](const auto& t) { return t.targetMode == 3; }},
      {"mode text", "TargetMode", "2", [](const auto& t) { return t.targetMode == 2; }},
      {"mode word", "TargetMode", "two", [](const auto& t) { return t.targetMode == 1; }},
      {"proportion text", "StatReadProportion", "12.5", [](const auto& t) { return t.statReadProportion == 12.5; }},
      {"proportion word", "StatReadProportion", "abc", [](const auto& t) { return t.statReadProportion == 0.0; }},
      {"proportion integer", "StatReadProportion", 7, [](const auto& t) { return t.statReadProportion == 7.0; }},
      {"proportion text nan", "StatReadProportion", "nan", [](const auto& t) { return t.statReadProportion == 0.0; }},
      {"proportion exponent", "StatLastReadProportion", "1e2",
       [](const auto& t) { return t.statLastReadProportion == 0.0; }},
      {"proportion infinite", "StatLastReadProportion", std::numeric_limits<double>::infinity(),
       [](const auto& t) { return t.statLastReadProportion == 0.0; }},
      {"name number", "Name", 12, [](const auto& t) { return t.name == "12"; }},
      {"name null", "Name", PlainValue(), [](const auto& t) { return t.name.empty(); }},
      {"date with blanks", "TargetDate", " 2025-3-9 ", [](const auto& t) { return t.targetDate == ymd(2025, 3, 9); }},
      {"date bad", "TargetDate", "2025/03/09", [](const auto& t) { return !t.targetDate; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(c.check(ReadingTracker::fromTrackerMap(mapWith(c.key, c.value), std::nullopt)));
  }
  // An empty map is enough to build a tracker; the file path comes from the second argument, not
  // from the map.
  const ReadingTracker empty = ReadingTracker::fromTrackerMap({}, std::string("/t/tracker.x.ormax"));
  EXPECT_EQ(empty.colorRef, 10092441);
  EXPECT_EQ(empty.targetMode, 1);
  EXPECT_EQ(empty.guid, "");
  EXPECT_EQ(empty.filePath, "/t/tracker.x.ormax");
}

TEST(ReadingTrackerMap, AColourOrModeThatIsNoFiniteNumberFails) {
  // Infinity and NaN have no integer value to cut down to, so reading throws instead of falling
  // back to the default as it does for a word.
  for (const char* key : {"Color", "TargetMode"}) {
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
      EXPECT_THROW(ReadingTracker::fromTrackerMap(mapWith(key, value), std::nullopt), OrmaxParseException) << key;
    }
  }
}

TEST(ReadingTrackerModel, CopyWithReplacesGivenFieldsAndClearsWin) {
  ReadingTracker tracker;
  tracker.guid = "g";
  tracker.createdDate = ymd(2025, 1, 1);
  tracker.targetDate = ymd(2025, 12, 31);
  tracker.targetStart = ymd(2025, 1, 1);

  // Fields left out of the argument keep their value. An absent date therefore means unchanged,
  // and emptying a date takes its own clear flag.
  const ReadingTracker renamed = tracker.copyWith({.name = "Plan", .colorRef = 255});
  EXPECT_EQ(renamed.name, "Plan");
  EXPECT_EQ(renamed.colorRef, 255);
  EXPECT_EQ(renamed.targetDate, tracker.targetDate);
  EXPECT_EQ(renamed.createdDate, tracker.createdDate);

  const ReadingTracker cleared =
      tracker.copyWith({.targetDate = ymd(2026, 1, 1), .clearTargetDate = true, .clearTargetStart = true});
  EXPECT_EQ(cleared.targetDate, std::nullopt);
  EXPECT_EQ(cleared.targetStart, std::nullopt);
  EXPECT_EQ(tracker.targetDate, ymd(2025, 12, 31)) << "the original stays";
}

TEST(ReadingTrackerModel, ValidateChecksTheNameFirst) {
  ReadingTracker tracker;
  // Blanks and tabs alone count as an empty name. Mode 2 without a start date is wrong here too,
  // so the result shows which of the two messages comes first.
  tracker.name = " \t ";
  tracker.targetMode = 2;
  EXPECT_EQ(tracker.validate(), "trackerValidationEmptyName");
  tracker.name = "Plan";
  EXPECT_EQ(tracker.validate(), "trackerValidationMissingStartDate");
  tracker.targetStart = ymd(2025, 1, 1);
  EXPECT_EQ(tracker.validate(), std::nullopt);
  tracker.targetStart.reset();
  tracker.targetMode = 3;
  EXPECT_EQ(tracker.validate(), std::nullopt) << "only mode 2 needs a start";
}

TEST(ReadingTrackerModel, GuidsAndFileNames) {
  FixedBytes bytes;
  EXPECT_EQ(generateTrackerGuid(bytes), "00112233445566778899aabbccddeeff");
  const std::string guid = generateTrackerGuid();
  EXPECT_EQ(guid.size(), 32u);
  EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(guid, generateTrackerGuid());

  // The file name takes the first ten characters of the guid. Exactly ten still works, and nine
  // throws rather than giving a shorter name.
  EXPECT_EQ(trackerOrmaxFileName("00112233445566778899aabbccddeeff"), "tracker.0011223344.ormax");
  EXPECT_EQ(trackerOrmaxFileName("0123456789"), "tracker.0123456789.ormax");
  EXPECT_THROW(trackerOrmaxFileName("012345678"), InvalidArgumentError);
}

}  // namespace
}  // namespace lumenar
