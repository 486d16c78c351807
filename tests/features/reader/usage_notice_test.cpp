/*
 * Checks how dismissed usage notices are read from preferences, when a notice is pending, and how
 * the stored set changes. The parsing and pending tests call free functions with plain values. The
 * provider tests go through a container over a preferences fixture: they read the set, change it
 * through the notifier, then compare the state in memory, in one test also with what a reopened or
 * restarted store holds.
 */
#include "features/reader/providers/bible_usage_notice_provider.h"

#include <gtest/gtest.h>

#include "features/settings/providers/prefs_fixture.h"

namespace lumenar {
namespace {

TEST(UsageDismissedFromPrefs, OnlyWellFormedTextsCount) {
  using Set = DismissedUsageNotices;
  struct Case {
    std::optional<std::string> dismissed;
    std::optional<std::string> legacy;
    Set expected;
  };
  // One out-of-range number spoils its whole text: 2222E2000000000 loses the KJV beside it, while
  // a plain 3 in a well-formed list is just skipped. The legacy text has to be an object, and only
  // keys with string values count, so true and 1 add nothing.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {R"(["KJV", 3, "WEB", null, ["x"]])", std::nullopt, {"KJV", "WEB"}},
      {R"({"KJV": "yes"})", std::nullopt, {}},
      {"  ", "\t", {}},
      {"[\"KJV\"", "not json", {}},
      {R"(["KJV", 2222E2000000000])", R"({"WEB": "x", "n": -1e400})", {}},
      {std::nullopt, R"({"KJV": "2024-01-01", "WEB": true, "ASV": 1})", {"KJV"}},
      {R"(["WEB"])", R"({"KJV": "x"})", {"KJV", "WEB"}},
      {R"(["WEB"])", R"(["KJV"])", {"WEB"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usageDismissedFromPrefs(c.dismissed, c.legacy), c.expected)
        << c.dismissed.value_or("-") << " / " << c.legacy.value_or("-");
  }
  EXPECT_EQ(usageDismissedToPrefs({"b", "a", "c"}), R"(["a","b","c"])");
  EXPECT_EQ(usageDismissedToPrefs({}), "[]");
}

TEST(UsageNoticePending, NeedsConditionsThatAreNotDismissed) {
  BibleMeta meta;
  meta.abbr = "KJV";
  EXPECT_FALSE(usageNoticePending(meta, {}));
  meta.usageConditions = "   \n";
  EXPECT_FALSE(usageNoticePending(meta, {})) << "blank conditions";
  meta.usageConditions = "Do not sell.";
  EXPECT_TRUE(usageNoticePending(meta, {}));
  EXPECT_TRUE(usageNoticePending(meta, {"kjv"})) << "keys are exact";
  EXPECT_FALSE(usageNoticePending(meta, {"KJV"}));
  meta.id = " kjv-1611 ";
  EXPECT_FALSE(usageNoticePending(meta, {"kjv-1611"})) << "by edition key";
}

TEST(BibleUsageNotice, DismissingStoresTheSortedSetAndWithdrawalsLastAcrossARestart) {
  PrefsFixture prefs(R"({"bibles.usageAccepted": "{\"OLD\": \"2023-05-01\"}"})");
  Container& c = prefs.container();
  EXPECT_EQ(c.read(bibleUsageNoticeProvider), (DismissedUsageNotices{"OLD"}));
  auto& notices = c.notifier(bibleUsageNoticeProvider);
  notices.setDismissed("b", true);
  notices.setDismissed("a", true);
  notices.setDismissed("c", true);
  // Capitals sort before small letters by byte value, so OLD comes ahead of a.
  EXPECT_EQ(prefs.reopened()->getString("bibles.usageDismissed"), R"(["OLD","a","b","c"])");
  EXPECT_EQ(prefs.reopened()->getString("bibles.usageAccepted"), std::nullopt) << "the older form is merged and gone";

  // OLD came from the older preference, so it would return at the next start if that entry were
  // still on disk.
  notices.setDismissed("OLD", false);
  notices.setDismissed("b", false);
  EXPECT_EQ(c.read(bibleUsageNoticeProvider), (DismissedUsageNotices{"a", "c"}));
  PrefsFixture restarted(prefs.fileText());
  EXPECT_EQ(restarted.container().read(bibleUsageNoticeProvider), (DismissedUsageNotices{"a", "c"}))
      << "a withdrawn dismissal stays withdrawn";
}

TEST(BibleUsageNotice, AFailedWriteLeavesTheSet) {
  PrefsFixture prefs(R"({"bibles.usageDismissed": "[\"a\"]"})");
  Container& c = prefs.container();
  EXPECT_EQ(c.read(bibleUsageNoticeProvider), (DismissedUsageNotices{"a"}));
  prefs.store().failWrites = true;
  EXPECT_THROW(c.notifier(bibleUsageNoticeProvider).setDismissed("b", true), std::runtime_error);
  // The set in memory must not keep b once its write has thrown.
  EXPECT_EQ(c.read(bibleUsageNoticeProvider), (DismissedUsageNotices{"a"}));
}

}  // namespace
}  // namespace lumenar
