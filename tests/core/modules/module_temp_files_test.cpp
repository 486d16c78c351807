/*
 * Checks which temporary module files a sweep of the cache folder deletes and which it leaves. A
 * matching name makes a file a candidate, and a lock held on it marks it as still in use. The
 * object from createModuleTempFile keeps its file in use while it lives, and a forked child that
 * locks a file plays another program. Real files, locks and processes are used, so the order of
 * locking, sweeping and ending the child matters.
 */
#include "core/modules/module_temp_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// Folder listings come in no fixed order, so both sides are sorted before comparing.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// A process that holds the file locked until it is killed.
pid_t lockInAnotherProcess(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    // The byte is sent only once the lock is held. The descriptor stays open, because the lock
    // lasts until the child ends.
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(ready[1], "1", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ::close(ready[1]);
  // Blocks until the child has its lock, so no sweep can run before that. If the fork failed, no
  // writer is left, the read returns 0 and the caller gets -1.
  const bool locked = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return locked ? child : -1;
}

// Waiting for the child makes sure it has ended and its lock is released before the next sweep.
// The id must be positive: kill with -1 would signal every process it may reach.
void stop(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(ModuleTempFiles, NamesOfBothForms) {
  struct Case {
    const char* name;
    bool temp;
  };
  // Each prefix goes with one suffix, `.gz` for downloads and `.ormax` for installs, with at least
  // one character between. The whole name counts, so an added ending or a leading dot excludes it.
  const Case cases[] = {
      {"module-download-1734000000000000-a1B2c3.gz", true},
      {"module-install-1734000000000000-a1B2c3.ormax", true},
      {"module-download-1.gz", true},
      {"module-download-.gz", false},
      {"module-download-1.ormax", false},
      {"module-install-1.gz", false},
      {"module-install-1.ormax.bak", false},
      {"Module-download-1.gz", false},
      {".module-download-1.gz", false},
      {"app-icon-spring.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isModuleTempFileName(c.name), c.temp) << c.name;
}

// A cache folder as installs that were ended in their middle leave it, with
// a running install, look-alikes and names that are no files of ours: only
// what no process holds locked goes.
TEST(ModuleTempFiles, OnlyThoseNoRunningProcessOwnsGo) {
  TempFolder folder;
  const std::vector<std::string> left = {"module-download-1734000000000000-a1B2c3.gz",
                                         "module-install-1734000000000000-a1B2c3.ormax"};
  for (const std::string& name : left) {
    fs::last_write_time(folder.write("cache/" + name, "half"),
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  // `ours` must live to the end of the test, since destroying it would leave the file free for the
  // sweep.
  const auto ours = createModuleTempFile(folder.path("cache"), "module-install-", 7, ".ormax", 0644);
  EXPECT_TRUE(fs::path(ours->path()).filename().string().starts_with("module-install-7-")) << ours->path();
  EXPECT_EQ(fs::status(ours->path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const std::string elsewhere = folder.write("cache/module-download-5-zzzzzz.gz", "another program's");
  const pid_t other = lockInAnotherProcess(elsewhere);
  ASSERT_GT(other, 0);
  // From here on come things the sweep must pass over: a file in a subfolder, a longer name, a
  // link and a folder whose names match.
  folder.write("cache/search-index/module-download-1.gz", "below");
  folder.write("cache/module-download-9.gz.keep", "mine");
  folder.write("outside/target", "kept");
  fs::create_symlink(folder.path("outside/target"), folder.path("cache/module-download-8.gz"));
  folder.mkdir("cache/module-install-8.ormax");

  EXPECT_EQ(sorted(removeLeftoverModuleTempFiles(folder.path("cache"))), sorted(left));
  for (const std::string& name : left) EXPECT_FALSE(folder.exists("cache/" + name)) << name;
  EXPECT_TRUE(fs::exists(ours->path())) << "this process's install keeps its file";
  EXPECT_EQ(folder.read("cache/module-download-5-zzzzzz.gz"), "another program's");
  EXPECT_EQ(folder.read("cache/search-index/module-download-1.gz"), "below");
  EXPECT_EQ(folder.read("cache/module-download-9.gz.keep"), "mine");
  // is_symlink looks at the link itself; exists would follow it to the target.
  EXPECT_TRUE(fs::is_symlink(folder.path("cache/module-download-8.gz")));
  EXPECT_EQ(folder.read("outside/target"), "kept");
  EXPECT_TRUE(fs::is_directory(folder.path("cache/module-install-8.ormax")));

  // Once its owner has ended, the other program's file goes at the next sweep.
  stop(other);
  // The file was written only moments ago, so it is the released lock, not age, that lets it go.
  EXPECT_EQ(removeLeftoverModuleTempFiles(folder.path("cache")), std::vector<std::string>{"module-download-5-zzzzzz.gz"});
  EXPECT_TRUE(fs::exists(ours->path()));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(removeLeftoverModuleTempFiles(folder.path("missing")).empty());
}

TEST(ModuleTempFiles, AFileIsSweptOnceItsOwnerLetsGo) {
  TempFolder folder;
  folder.mkdir("cache");
  std::string path;
  {
    // The inner block ends the owner's life at a known point. The path is copied out before that,
    // and the sweep inside the block shows that a lock held by the same process counts too.
    const auto owned = createModuleTempFile(folder.path("cache"), "module-download-", 1, ".gz", 0600);
    path = owned->path();
    EXPECT_TRUE(removeLeftoverModuleTempFiles(folder.path("cache")).empty());
  }
  // Letting go does not delete the file: the sweep still finds it and reports its bare name.
  EXPECT_EQ(removeLeftoverModuleTempFiles(folder.path("cache")),
            std::vector<std::string>{fs::path(path).filename().string()});
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace lumenar
