/*
 * Checks how temporary files left beside a target by an interrupted write are named, attributed to
 * a process and cleared away. A name carries the writer's process id, so the cleanup can parse the
 * owner back out and ask whether it still runs; age settles the case where it does. The tests
 * build real folders with the id of a finished process and that of the test itself, then compare
 * what is left on disk. The later ones reach the same cleanup through the atomic write functions
 * instead of calling it directly.
 */
#include "core/ormax/temporary_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ormax/file_bytes.h"
#include "support/finished_process.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// With `n` left at 0, the same file and pid give the same name again, so a test can rebuild a name
// in its assertions instead of storing it.
std::string tempName(const std::string& file, long pid, unsigned long n = 0) {
  return temporarySiblingName(file, pid, n);
}

// Goes one minute past the age limit, so the result doesn't hang on whether the comparison is
// strict or on the time the test takes. The file must exist already, since `last_write_time`
// throws otherwise.
void makeOld(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - kAbandonedTemporaryAge - std::chrono::minutes(1));
}

// Takes its argument by value, so the caller's list keeps its order.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Building and parsing must agree on one form: a dot, a non-empty file name, `.tmp-`, digits, a
// dash, digits, and nothing after. In `.x.tmp-1-2.tmp-33-4` the last suffix counts, giving 33 and
// not 1. The twenty-digit id doesn't fit a 64-bit long and must give no owner, not a wrapped
// number that could match some other process.
TEST(TemporarySiblingNames, OnlyTheWritersOwnFormNamesAnOwner) {
  EXPECT_EQ(temporarySiblingName("settings.json", 4242, 7), ".settings.json.tmp-4242-7");
  struct Case {
    const char* name;
    // `nullopt` means the name isn't ours at all, which differs from an owner of 0, as in
    // `.a.tmp-0-0`.
    std::optional<long> owner;
  };
  const Case cases[] = {
      {".settings.json.tmp-4242-7", 4242},
      {".tracker.0123456789.ormax.tmp-1-0", 1},
      {".a.tmp-0-0", 0},
      // The temporary file of a file whose own name looks like one.
      {".x.tmp-1-2.tmp-33-4", 33},
      {"settings.json", std::nullopt},
      {"settings.json.tmp-4242-7", std::nullopt},
      {".tmp-4242-7", std::nullopt},
      {"..tmp-4242-7", std::nullopt},
      {".settings.json.tmp-4242-", std::nullopt},
      {".settings.json.tmp--7", std::nullopt},
      {".settings.json.tmp-4242", std::nullopt},
      {".settings.json.tmp-42a-7", std::nullopt},
      {".settings.json.tmp-+42-7", std::nullopt},
      {".settings.json.tmp- 42-7", std::nullopt},
      {".settings.json.tmp-4242-7 ", std::nullopt},
      {".settings.json.tmp-4242-7.bak", std::nullopt},
      {".settings.json.tmp-4242-7-1", std::nullopt},
      {".settings.json.TMP-4242-7", std::nullopt},
      {".settings.json.tmp_4242_7", std::nullopt},
      {".settings.json.temp-4242-7", std::nullopt},
      {".settings.json.tmp-99999999999999999999-1", std::nullopt},
      {".settings.json.broken-20250101T000000Z", std::nullopt},
      {".settings.json.tmp-٤-7", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(temporarySiblingOwner(c.name), c.owner) << c.name;
}

TEST(ProcessLiveness, ThisProcessRunsAndAFinishedOneDoesNot) {
  EXPECT_TRUE(isProcessAlive(::getpid()));
  EXPECT_FALSE(isProcessAlive(finishedProcessId()));
  // Zero and negative ids address process groups in calls such as `kill`, so they must not pass
  // for a running process. `1L << 40` has its low 32 bits all zero: narrowed to a 32-bit pid it
  // would become 0.
  for (long impossible : {0L, -1L, 1L << 40}) EXPECT_FALSE(isProcessAlive(impossible)) << impossible;
}

// A folder as a killed write leaves it, with look-alikes around: only the
// temporary files of a dead process and the old ones go.
TEST(LeftoverTemporaryFiles, OnlyThoseNoRunningProcessOwnsGo) {
  TempFolder folder;
  const long dead = finishedProcessId();
  const long alive = ::getpid();
  folder.write("conf/settings.json", "{}");
  folder.write("outside/target.json", "kept");
  const std::string deadOnes[] = {tempName("settings.json", dead, 3), tempName("db.copyprofile.ormax", dead)};
  for (const std::string& name : deadOnes) folder.write("conf/" + name, "{\"half");
  // A running owner and a fresh time: this one may still be in use, so it has to survive.
  folder.write("conf/" + tempName("settings.json", alive, 1), "{\"being written");
  // Same running owner, but past the age limit. Process ids get reused, so a live pid alone can't
  // protect a file forever.
  makeOld(folder.write("conf/" + tempName("settings.json", alive, 2), "{\"long forgotten"));
  const std::string lookAlikes[] = {
      "settings.json.tmp-" + std::to_string(dead) + "-1",
      ".settings.json.tmp-" + std::to_string(dead) + "-1.bak",
      ".settings.json.tmp-" + std::to_string(dead) + "-",
      ".settings.json.broken-20250101T000000Z",
  };
  // Made old as well, so that neither age nor a dead pid spares them: the name is the sole reason
  // they stay.
  for (const std::string& name : lookAlikes) makeOld(folder.write("conf/" + name, "mine"));
  // Our names, but no regular file of ours: a link (to a file, and
  // dangling), a folder, and a leftover one folder further down.
  fs::create_symlink(folder.path("outside/target.json"), folder.path("conf/" + tempName("linked", dead)));
  fs::create_symlink(folder.path("nowhere"), folder.path("conf/" + tempName("dangling", dead)));
  folder.write("conf/" + tempName("folder", dead) + "/inside", "kept");
  folder.write("conf/old/" + tempName("settings.json", dead), "below");

  // The result holds bare file names without the folder. Directory iteration has no set order, so
  // both sides are sorted before comparing.
  EXPECT_EQ(sorted(removeLeftoverTemporaryFiles(folder.path("conf"))),
            sorted({deadOnes[0], deadOnes[1], tempName("settings.json", alive, 2)}));

  for (const std::string& name : deadOnes) EXPECT_FALSE(folder.exists("conf/" + name)) << name;
  EXPECT_FALSE(folder.exists("conf/" + tempName("settings.json", alive, 2)));
  EXPECT_EQ(folder.read("conf/" + tempName("settings.json", alive, 1)), "{\"being written");
  for (const std::string& name : lookAlikes) EXPECT_EQ(folder.read("conf/" + name), "mine") << name;
  EXPECT_TRUE(fs::is_symlink(folder.path("conf/" + tempName("linked", dead))));
  EXPECT_TRUE(fs::is_symlink(folder.path("conf/" + tempName("dangling", dead))));
  // Removing a link and removing what it points to are separate mistakes, so the target is checked
  // apart from the link.
  EXPECT_EQ(folder.read("outside/target.json"), "kept");
  EXPECT_EQ(folder.read("conf/" + tempName("folder", dead) + "/inside"), "kept");
  EXPECT_EQ(folder.read("conf/old/" + tempName("settings.json", dead)), "below");
  EXPECT_EQ(folder.read("conf/settings.json"), "{}");

  // A missing folder, or a path that is a regular file, yields an empty list and no exception.
  EXPECT_TRUE(removeLeftoverTemporaryFiles(folder.path("missing")).empty());
  EXPECT_TRUE(removeLeftoverTemporaryFiles(folder.path("conf/settings.json")).empty());
}

// Both write functions trigger the cleanup, and it covers leftovers of any target in that folder:
// writing `db.copyprofile.ormax` removes the one left for `settings.json`.
TEST(LeftoverTemporaryFiles, AWriteClearsItsOwnFolderOnly) {
  TempFolder folder;
  const long dead = finishedProcessId();
  folder.write("trackers/" + tempName("tracker.0123456789.ormax", dead), "---\nhalf");
  folder.write("conf/" + tempName("settings.json", dead), "{\"half");

  writeFileBytesAtomically(folder / "trackers/tracker.0123456789.ormax", "---\nwhole\n");
  EXPECT_FALSE(folder.exists("trackers/" + tempName("tracker.0123456789.ormax", dead)));
  // Must be checked before the next write, which goes into `conf` and clears it.
  EXPECT_TRUE(folder.exists("conf/" + tempName("settings.json", dead)));

  EXPECT_TRUE(writeFileBytesIfAbsent(folder / "conf/db.copyprofile.ormax", "---\n"));
  EXPECT_FALSE(folder.exists("conf/" + tempName("settings.json", dead)));
  // The one entry is the new file. A count of 2 would mean that the write left a temporary file of
  // its own behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path("conf")), fs::directory_iterator()), 1);
}

// Writing through a link writes beside the file it leads to, and that is
// the folder cleared.
TEST(LeftoverTemporaryFiles, AWriteThroughALinkClearsTheFolderOfTheFileLinkedTo) {
  TempFolder folder;
  const long dead = finishedProcessId();
  folder.write("dotfiles/lumenar.json", "{}");
  fs::create_directories(folder.path("data/conf"));
  fs::create_symlink(folder.path("dotfiles/lumenar.json"), folder.path("data/conf/settings.json"));
  folder.write("dotfiles/" + tempName("lumenar.json", dead), "{\"half");

  writeFileBytesAtomically(folder / "data/conf/settings.json", "{\"a\": 1}");
  EXPECT_EQ(folder.read("dotfiles/lumenar.json"), "{\"a\": 1}");
  // The link must still be a link: renaming a temporary file over the link's own path would have
  // replaced it with a regular file and left the target with its old content.
  EXPECT_TRUE(fs::is_symlink(folder.path("data/conf/settings.json")));
  EXPECT_FALSE(folder.exists("dotfiles/" + tempName("lumenar.json", dead)));
}

}  // namespace
}  // namespace lumenar
