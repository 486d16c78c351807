/*
 * Loads and saves lists of typographic profiles on disk and checks both the values and the exact
 * bytes. A load from a path with no file, or with one that cannot be read, returns the seeds and
 * writes them there; in the second case the old file is also kept aside and an issue is reported.
 * The expected bytes are part of the tests, so a change of file layout fails here even if the new
 * layout still reads back. Each test works in its own temporary folder and needs no other test to
 * run first.
 */
#include "core/formatting/typographic_profile/typographic_profile_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/formatting/seed_files.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

// A fixed time of day, 06:07:08 UTC, instead of the real clock, because the name of the file kept
// aside ends in this time and is compared as a whole.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));

// Rows go in as they are, so they must bring their own indent of two spaces and end with a line
// feed; the closing marker follows directly.
std::string document(std::string_view rows) {
  return "---\normax:\n  type: data\n  version: 1.0\ndata:\n  type: list\n  name: typographicprofile\n"
         "typographicprofile:\n" +
         std::string(rows) + "---\n";
}

TEST(TypographicProfileStore, FirstLoadWritesTheThreeSeeds) {
  TempFolder dir;
  const std::string file = dir.path("conf/db.typographicprofile.ormax");
  std::optional<ProfileFileIssue> issue;
  const auto profiles = loadTypographicProfilesFile(file, kNow, issue);
  EXPECT_EQ(profiles, seedTypographicProfiles());
  EXPECT_FALSE(issue);
  EXPECT_EQ(readBytes(file), testing::kSeedTypographicProfilesFile);
  EXPECT_EQ(OrmaxTypographicProfiles::fromFile(file).profiles(), profiles);
}

TEST(TypographicProfileStore, SavedListsReadBackEqual) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  auto list = seedTypographicProfiles();
  // Fields that no operation changes still travel through the file.
  PlainMap row = defaultsForLanguage("fr-CA").toMap();
  row.set("CustomReplacements", "a=>b\nc=>d");
  row.set("DefaultReferenceProfileId", "ref-1");
  row.set("SpaceNumberAfterColon", 2);
  // The row goes through fromMap so that the three values set above become fields of a real
  // profile before saving.
  list.push_back(TypographicProfile::fromMap(row));
  saveTypographicProfilesFile(file, list);
  EXPECT_EQ(OrmaxTypographicProfiles::fromFile(file).profiles(), list);
  const std::string written = readBytes(file);
  EXPECT_NE(written.find("    DefaultReferenceProfileId: \"ref-1\"\n"), std::string::npos);
  // A value with a line feed is written as an indented block, one line of the value to a line of
  // the file, not as a quoted string.
  EXPECT_NE(written.find("    CustomReplacements: |-\n      a=>b\n      c=>d\n"), std::string::npos) << written;
  // Without a default reference profile the key is left out.
  EXPECT_EQ(written.find("DefaultReferenceProfileId"), written.rfind("DefaultReferenceProfileId"));
}

TEST(TypographicProfileStore, EmptyListStaysEmpty) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  saveTypographicProfilesFile(file, {});
  // The explicit [] is what tells a list emptied on purpose from a missing one. Without it the
  // next load would bring the seeds back.
  EXPECT_NE(readBytes(file).find("typographicprofile: []\n"), std::string::npos);
  std::optional<ProfileFileIssue> issue;
  EXPECT_TRUE(loadTypographicProfilesFile(file, kNow, issue).empty());
  EXPECT_FALSE(issue);
}

TEST(TypographicProfileStore, SparseRowReadsWithTheTableDefaults) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  writeBytes(file, document("  - GUIDTypographicProfile: only-id\n"
                            "  - GUIDTypographicProfile: x\n"
                            "    IsDefaultForLanguage: \" true\"\n"
                            "    TypoQuotesLevel1Open: abc\n"
                            "    SpaceNumberAfterColon: 1.9\n"
                            "    SpaceNumberAfterExclamationQuestion: \"2\"\n"
                            "    SpaceNumberAfterPeriodEllipsis: -3\n"));
  const auto profiles = OrmaxTypographicProfiles::fromFile(file).profiles();
  ASSERT_EQ(profiles.size(), 2u);
  TypographicProfile expected;
  expected.id = "only-id";
  EXPECT_EQ(profiles[0], expected);
  // The stored text is not trimmed, so the leading blank makes it no valid "true".
  EXPECT_FALSE(profiles[1].isDefaultForLanguage);
  EXPECT_EQ(profiles[1].quoteLevel1Open, 0);
  // Counts are cut, not rounded: 1.9 gives 1. The text "2" is read as a number, and -3 is raised
  // to 1.
  EXPECT_EQ(profiles[1].spaceNumberAfterColon, 1);
  EXPECT_EQ(profiles[1].spaceNumberAfterExclamationQuestion, 2);
  EXPECT_EQ(profiles[1].spaceNumberAfterPeriodEllipsis, 1);
}

TEST(TypographicProfileStore, UnreadableFileIsKeptAsideAndTheSeedsWritten) {
  TempFolder dir;
  const std::string file = dir.path("db.typographicprofile.ormax");
  // No row list: not the same thing as an empty one.
  const std::string broken = "---\normax:\n  type: data\ndata:\n  type: list\n  name: typographicprofile\n---\n";
  writeBytes(file, broken);
  std::optional<ProfileFileIssue> issue;
  EXPECT_EQ(loadTypographicProfilesFile(file, kNow, issue), seedTypographicProfiles());
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->error, "FormatException: Missing list key \"typographicprofile\" in header.");
  EXPECT_EQ(issue->keptAsidePath, file + ".broken-20240305T060708Z");
  // The old content must survive byte for byte, since the seeds now stand under the original name.
  EXPECT_EQ(readBytes(*issue->keptAsidePath), broken);
  EXPECT_EQ(readBytes(file), testing::kSeedTypographicProfilesFile);
}

}  // namespace
}  // namespace lumenar
