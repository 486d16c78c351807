/*
 * Exercises the shared handling of profile files on disk with real files in temporary folders and
 * a fixed clock. loadOrSeedProfileFile reads a file, or writes the fallback list when there is
 * none; when reading fails, it first renames the file and records a ProfileFileIssue. That issue
 * carries state from load to save: keepPendingUnreadableFileAside uses it to move a file that is
 * still in the way before new content is written. The rule behind the tests is that unreadable
 * user data is renamed and not overwritten.
 */
#include "core/formatting/profile_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::readBytes;
using testing::writeBytes;
namespace fs = std::filesystem;

// 2024-03-05 06:07:08 UTC.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));

// Gives the caught exception as a pointer, the form profileErrorDisplayText takes, or null when
// nothing was thrown.
std::exception_ptr errorOf(auto thrower) {
  try {
    thrower();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(ProfileFile, KeptAsideUnderATimestampedNameNeverReplacingAnOlderOne) {
  TempFolder dir;
  const std::string file = dir.path("db.copyprofile.ormax");
  writeBytes(file, "first");
  // The suffix is the UTC time in compact form, so 06:07:08 becomes T060708Z. A fixed clock makes
  // the name predictable.
  EXPECT_EQ(keepUnreadableFileAside(file, kNow), file + ".broken-20240305T060708Z");
  EXPECT_FALSE(fs::exists(file));

  // Broken again within the same second: the older kept file stays as it is.
  writeBytes(file, "second");
  // The counter starts at 2, since the first kept file has no number.
  EXPECT_EQ(keepUnreadableFileAside(file, kNow), file + ".broken-20240305T060708Z-2");
  writeBytes(file, "third");
  EXPECT_EQ(keepUnreadableFileAside(file, kNow), file + ".broken-20240305T060708Z-3");

  EXPECT_EQ(readBytes(file + ".broken-20240305T060708Z"), "first");
  EXPECT_EQ(readBytes(file + ".broken-20240305T060708Z-2"), "second");
  EXPECT_EQ(readBytes(file + ".broken-20240305T060708Z-3"), "third");
}

TEST(ProfileFile, KeepingAsideAMissingFileFails) {
  TempFolder dir;
  EXPECT_THROW(keepUnreadableFileAside(dir.path("absent"), kNow), fs::filesystem_error);
}

TEST(ProfileFile, PendingFileIsMovedBeforeTheNextSave) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  writeBytes(file, "broken");
  // The last field is the kept-aside path; while it is empty, the broken file still sits at its
  // original place.
  std::optional<ProfileFileIssue> issue = ProfileFileIssue{file, "FormatException: x", std::nullopt};

  // Another path, or no issue, leaves everything alone.
  keepPendingUnreadableFileAside(issue, dir.path("other"), kNow);
  EXPECT_FALSE(issue->keptAsidePath);
  std::optional<ProfileFileIssue> none;
  keepPendingUnreadableFileAside(none, file, kNow);
  EXPECT_TRUE(fs::exists(file));

  keepPendingUnreadableFileAside(issue, file, kNow);
  ASSERT_TRUE(issue->keptAsidePath);
  EXPECT_EQ(readBytes(*issue->keptAsidePath), "broken");
  EXPECT_FALSE(fs::exists(file));

  // Once kept aside, a new file at the path is the program's own.
  writeBytes(file, "new");
  // The issue now has a kept-aside path, so this call does nothing. Moving the file again would
  // take away a good save.
  keepPendingUnreadableFileAside(issue, file, kNow);
  EXPECT_EQ(readBytes(file), "new");
}

TEST(ProfileFile, ExistenceCountsDanglingLinksAndUnexaminablePaths) {
  TempFolder dir;
  EXPECT_FALSE(profileFileExists(dir.path("absent")));
  EXPECT_FALSE(profileFileExists(dir.path("absent/deeper")));
  // The target is not created. A check that follows the link would report nothing there, so the
  // link itself has to count.
  fs::create_symlink(dir / "nowhere", dir / "link");
  EXPECT_TRUE(profileFileExists(dir.path("link")));
  writeBytes(dir / "file", "x");
  EXPECT_TRUE(profileFileExists(dir.path("file")));
  // A path through a regular file cannot exist.
  EXPECT_FALSE(profileFileExists(dir.path("file/child")));
}

TEST(ProfileFile, ErrorDisplayForms) {
  // The prefix depends on the exception type; a plain runtime_error shows its message alone.
  EXPECT_EQ(profileErrorDisplayText(errorOf([] { throw OrmaxParseException("Missing list key"); })),
            "FormatException: Missing list key");
  EXPECT_EQ(profileErrorDisplayText(errorOf([] { throw OrmaxTypeException("Expected ORMAX type data"); })),
            "Invalid argument(s): Expected ORMAX type data");
  EXPECT_EQ(profileErrorDisplayText(errorOf([] { throw OrmaxValueTypeError("bad"); })), "TypeError: bad");
  EXPECT_EQ(profileErrorDisplayText(errorOf([] { throw std::runtime_error("disk"); })), "disk");
  EXPECT_EQ(profileRowErrorText("typographicprofile", 12, "oops"), "typographicprofile row 12: oops");
}

TEST(ProfileFile, LoadOrSeed) {
  TempFolder dir;
  const std::string file = dir.path("list");
  const std::vector<int> fallback{7};
  int writes = 0;
  // Stores the element count instead of the elements, so seeding with {7} leaves the text "1" in
  // the file.
  auto write = [&](const std::string& path, const std::vector<int>& list) {
    ++writes;
    writeBytes(path, std::to_string(list.size()));
  };
  auto read = [](const std::string& path) -> std::vector<int> {
    const std::string text = readBytes(path);
    if (text != "ok") throw OrmaxParseException("unreadable " + text);
    return {1, 2};
  };
  std::optional<ProfileFileIssue> issue;

  // Missing: seeded.
  EXPECT_EQ(loadOrSeedProfileFile<int>(file, read, fallback, write, kNow, issue), fallback);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(issue);

  // Readable: read, nothing written.
  writeBytes(file, "ok");
  EXPECT_EQ(loadOrSeedProfileFile<int>(file, read, fallback, write, kNow, issue), (std::vector<int>{1, 2}));
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(issue);

  // Unreadable: kept aside, reported, and seeded in its place.
  writeBytes(file, "garbage");
  // The order matters here: the file has to be renamed before the fallback is written to the same
  // path, or "garbage" would be lost.
  EXPECT_EQ(loadOrSeedProfileFile<int>(file, read, fallback, write, kNow, issue), fallback);
  EXPECT_EQ(writes, 2);
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->path, file);
  EXPECT_EQ(issue->error, "FormatException: unreadable garbage");
  EXPECT_EQ(issue->keptAsidePath, file + ".broken-20240305T060708Z");
  EXPECT_EQ(readBytes(*issue->keptAsidePath), "garbage");
  EXPECT_EQ(readBytes(file), "1");
}

TEST(ProfileFile, AFileThatCannotBeMovedIsNeverWrittenOver) {
  TempFolder dir;
  // The kept-aside name would be longer than a file name may be.
  const std::string file = (dir / std::string(240, 'p')).string();
  writeBytes(file, "garbage");
  int writes = 0;
  auto write = [&](const std::string&, const std::vector<int>&) { ++writes; };
  auto read = [](const std::string&) -> std::vector<int> { throw OrmaxParseException("unreadable"); };
  std::optional<ProfileFileIssue> issue;

  // The caller still gets a usable list, although nothing was written to disk.
  EXPECT_EQ(loadOrSeedProfileFile<int>(file, read, std::vector<int>{7}, write, kNow, issue), std::vector<int>{7});
  EXPECT_EQ(writes, 0);
  ASSERT_TRUE(issue);
  // The empty path records that the move is still due, which is why the later call tries it again
  // and throws.
  EXPECT_FALSE(issue->keptAsidePath);
  EXPECT_EQ(readBytes(file), "garbage");

  // A later save must stop rather than replace it.
  EXPECT_THROW(keepPendingUnreadableFileAside(issue, file, kNow), fs::filesystem_error);
  EXPECT_EQ(readBytes(file), "garbage");
}

}  // namespace
}  // namespace lumenar
