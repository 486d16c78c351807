/*
 * Checks how version texts are parsed, how pre-releases are ordered, and how a version compares
 * with an installed one or with the application's own. The tests are mostly tables of inputs and
 * results, and each failure prints the text that caused it.
 */
#include "core/app_update/app_semver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumenar {
namespace {

TEST(AppSemVer, Parses) {
  EXPECT_EQ(parseSemVer(" 1.2.3 "), (AppSemVer{1, 2, 3, {}}));
  // The pre-release part is split at its dots into strings, and what follows the plus sign is
  // dropped.
  EXPECT_EQ(parseSemVer("1.2.3-beta.1+build.5"), (AppSemVer{1, 2, 3, {"beta", "1"}}));
  EXPECT_EQ(parseSemVer("01. 2 .3"), (AppSemVer{1, 2, 3, {}})) << "leading zeros and blanks around numbers";
  for (const char* bad : {"", "v1.2.0", "1.2", "1.2.3.4", "1.2.3-", "1.2.3-a..b", "1.2.3-a_b", "1.-2.3", "a.b.c"}) {
    EXPECT_EQ(parseSemVer(bad), std::nullopt) << bad;
  }
}

TEST(AppSemVer, PreReleasePrecedence) {
  // The list rises step by step, so comparing neighbours in both directions covers the rules:
  // fewer identifiers before more, numbers before words, 2 before 11, and a pre-release before its
  // release.
  const std::vector<std::string> ascending = {"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                                              "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    const AppSemVer lower = *parseSemVer(ascending[i]);
    const AppSemVer higher = *parseSemVer(ascending[i + 1]);
    EXPECT_EQ(compareAppSemVer(lower, higher), SemVerComparison::older) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_EQ(compareAppSemVer(higher, lower), SemVerComparison::newer) << ascending[i + 1] << " > " << ascending[i];
  }
  EXPECT_EQ(compareAppSemVer(*parseSemVer("1.0.0+a"), *parseSemVer("1.0.0+b")), SemVerComparison::equal);
  // Both numbers are too large for 64 bits, so a conversion to a built-in integer would not do.
  EXPECT_EQ(compareAppSemVer(*parseSemVer("1.0.0-99999999999999999999"), *parseSemVer("1.0.0-100000000000000000000")),
            SemVerComparison::older)
      << "numeric identifiers of any length compare by value";
}

TEST(AppSemVer, RemoteIsNewerOnlyForAHigherRelease) {
  struct Case {
    std::string remote;
    bool newer;
  };
  // "1.2.0-beta.1" has a higher core than 1.1.2 but does not count as newer, being a pre-release.
  // "2.0" does not parse and gives false rather than an error.
  const std::vector<Case> cases = {
      {"1.2.0", true}, {"1.1.2", false}, {"1.1.1", false}, {"1.2.0-beta.1", false}, {"1.1.3+7", true}, {"2.0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isRemoteVersionNewer("1.1.2", c.remote), c.newer) << c.remote;
}

TEST(AppSemVer, CoreComparisonWithTheApplication) {
  struct Case {
    std::string text;
    std::optional<SemVerComparison> comparison;
  };
  // The result tells where the application stands against the text: at 1.1.2 it is older than
  // "1.2.0" and newer than "1.0.9". These expectations must move with the application's version.
  // Pre-release and build parts play no role.
  const std::vector<Case> cases = {
      {"1.2.0", SemVerComparison::older},  {"2.0.0", SemVerComparison::older},
      {"1.1.2", SemVerComparison::equal},  {"1.1.2-beta", SemVerComparison::equal},
      {"1.1.2+5", SemVerComparison::equal}, {"1.0.9", SemVerComparison::newer},
      {"1.2", std::nullopt},               {"", std::nullopt},
      {"x.y.z", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(compareSemVerCore(c.text), c.comparison) << c.text;
  EXPECT_EQ(parseSemVerCore("3.4.5-rc+1"), (SemVerCore{3, 4, 5}));
}

}  // namespace
}  // namespace lumenar
