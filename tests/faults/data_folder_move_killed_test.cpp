// A data-folder move killed in its middle, in a child process, then the next
// start: the folder the pointer names is whole, byte for byte, and the copy
// that the move did not finish is gone (or, after the switch, the old data
// whose copy is whole), and the start says what it did.

#include "faults/move_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "faults/child_process.h"
#include "faults/scratch_mount.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;

EnvironmentLookup homeAt(const std::string& home) {
  return [home](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home;
    return std::nullopt;
  };
}

// Text of `bytes` bytes that differs from file to file.
std::string filler(std::size_t bytes, char seed) {
  std::string text;
  text.reserve(bytes);
  for (std::size_t i = 0; text.size() < bytes; ++i) text += static_cast<char>('a' + (seed + i * 7) % 26);
  return text;
}

constexpr std::array<std::string_view, 4> kOwned = {"bibles", "conf", "trackers", "cache"};

// An installed program in app/ whose home is home/; the data lives in a
// custom folder, data/, that the pointer in the standard folder names.
class KilledMove {
 public:
  explicit KilledMove(std::size_t bibleBytes) {
    folder_.mkdir("app");
    folder_.write("data/conf/settings.json", "{\"ui.locale\": \"fr\"}");
    folder_.write("data/conf/db.copyprofile.ormax", filler(4096, 1));
    for (const char* edition : {"kjv", "web", "lsg"}) {
      folder_.write(std::string("data/bibles/bible.en.") + edition + ".ormax", filler(bibleBytes, edition[0]));
    }
    folder_.write("data/trackers/tracker.0123456789.ormax", filler(2048, 2));
    folder_.write("data/trackers/tracker.abcdefabcd.ormax", filler(2048, 3));
    folder_.write("data/cache/search-index/KJV.v8.json", filler(bibleBytes / 2, 4));
    folder_.write(pointerPath(), data() + "\n");
    before_ = snapshotOf(data());
  }

  std::string data() const { return folder_.path("data"); }
  std::string moved() const { return folder_.path("moved"); }
  std::string standard() const { return folder_.path("home/.local/share/lumenar"); }
  std::string pointerPath() const { return "home/.local/share/lumenar/datapath.txt"; }
  std::string marker() const { return dataFolderMoveMarkerFile(folder_.path(pointerPath())); }
  const FolderSnapshot& before() const { return before_; }
  TempFolder& folder() { return folder_; }

  // Starts the child; it has begun the move once this returns.
  void start(std::size_t fileSizeLimit) {
    const SpawnedChild child = spawnThisExecutable({kMoveDataFolder, folder_.path("home"), folder_.path("app"),
                                                    data(), moved(), std::to_string(fileSizeLimit)});
    pid_ = child.pid;
    char line[16] = {};
    const ssize_t n = ::read(child.output, line, sizeof line - 1);
    ::close(child.output);
    if (n <= 0) throw std::runtime_error("the child did not start the move");
  }
  // Waits until the child stopped itself; false when it ended instead.
  bool waitUntilStopped() {
    int status = 0;
    if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(status)) return true;
    pid_ = -1;
    return false;
  }
  // Kills the child wherever it is; whether it was still running.
  bool kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  ~KilledMove() { kill(); }

  // The next start, as the program makes it.
  LumenarDataPathResolution nextStart() const {
    return resolveLumenarDataPath(false, folder_.path("app"), homeAt(folder_.path("home")));
  }

  // None of Lumenar's entries stands in the folder (or it is gone).
  std::vector<std::string> ownedEntriesIn(const std::string& folder) const {
    std::vector<std::string> found;
    for (std::string_view name : kOwned) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(fs::path(folder) / name, ec))) found.emplace_back(name);
    }
    return found;
  }

 private:
  TempFolder folder_;
  FolderSnapshot before_;
  pid_t pid_ = -1;
};

TEST(DataFolderMoveKilled, InTheMiddleOfAFileTheNextStartRemovesThePartialCopy) {
  constexpr std::size_t kLimit = 1 << 20;
  KilledMove move(3 * kLimit);
  // The target is a folder of the person's with a file of their own.
  move.folder().write("moved/notes.txt", "mine");
  move.start(kLimit);
  ASSERT_TRUE(move.waitUntilStopped()) << "the move ended before it reached a large file";
  // Caught in the middle of a file, with the marker written.
  const std::optional<DataFolderMoveMarker> marker = readDataFolderMoveMarker(move.marker());
  ASSERT_TRUE(marker.has_value());
  EXPECT_EQ(marker->source, move.data());
  EXPECT_EQ(marker->target, move.moved());
  std::size_t halfWritten = 0;
  for (const auto& [relative, bytes] : snapshotOf(move.moved())) halfWritten += bytes.size() == kLimit ? 1 : 0;
  EXPECT_EQ(halfWritten, 1u) << "no file was cut at the limit";
  ASSERT_TRUE(move.kill());

  const LumenarDataPathResolution next = move.nextStart();
  EXPECT_EQ(next.path.root, move.data());
  EXPECT_EQ(next.interruptedMove, (InterruptedDataFolderMove{move.data(), move.moved(), false, false}));
  const FolderSnapshot after = snapshotOf(move.data());
  EXPECT_EQ(after, move.before()) << describeDifference(move.before(), after);
  EXPECT_EQ(snapshotOf(move.moved()), (FolderSnapshot{{"notes.txt", "mine"}}));
  EXPECT_EQ(move.folder().read(move.pointerPath()), move.data() + "\n");
  EXPECT_FALSE(fs::exists(move.marker()));
  // Told once.
  EXPECT_EQ(move.nextStart().interruptedMove, std::nullopt);
}

// Killed at moments spread over a whole move: before, during and after the
// copy, its check, the switch of the pointer and the removal of the old
// data. Whatever the moment, the folder the pointer names holds the data
// whole and the other one holds nothing of Lumenar's after the next start.
TEST(DataFolderMoveKilled, AtAnyMomentThePointersFolderIsWholeAndNoCopyStays) {
  constexpr std::size_t kBibleBytes = 2 << 20;
  std::chrono::microseconds whole{0};
  {
    KilledMove undisturbed(kBibleBytes);
    const auto began = std::chrono::steady_clock::now();
    undisturbed.start(0);
    EXPECT_FALSE(undisturbed.waitUntilStopped());
    whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    EXPECT_EQ(undisturbed.folder().read(undisturbed.pointerPath()), undisturbed.moved() + "\n");
    EXPECT_EQ(snapshotOf(undisturbed.moved()), undisturbed.before());
  }
  std::mt19937 random(43);
  int inTheMiddle = 0;
  constexpr int kRounds = 16;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    KilledMove move(kBibleBytes);
    move.start(0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
    inTheMiddle += move.kill() ? 1 : 0;

    const LumenarDataPathResolution next = move.nextStart();
    const bool switched = move.folder().read(move.pointerPath()) == move.moved() + "\n";
    const std::string named = switched ? move.moved() : move.data();
    EXPECT_EQ(next.path.root, named);
    const FolderSnapshot after = snapshotOf(named);
    EXPECT_EQ(after, move.before()) << describeDifference(move.before(), after);
    EXPECT_EQ(move.ownedEntriesIn(switched ? move.data() : move.moved()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(move.marker()));
    if (next.interruptedMove) {
      EXPECT_FALSE(next.interruptedMove->leftoversRemain);
    }
  }
  std::printf("%d kills, %d of them while the move ran\n", kRounds, inTheMiddle);
}

}  // namespace

int moveDataFolderInChild(int argc, char** argv) {
  if (argc != 7) return 2;
  const std::size_t limit = std::strtoull(argv[6], nullptr, 10);
  if (limit > 0) {
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) return 2;
    // The kernel's signal for a write past the limit: stop, and wait there
    // for the test's SIGKILL.
    ::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
  }
  if (::write(STDOUT_FILENO, "moving\n", 7) != 7) return 2;
  try {
    applyCustomDataPath(argv[5], argv[4], true, argv[3], homeAt(argv[2]));
  } catch (const std::exception&) {
  }
  return 0;
}

}  // namespace lumenar::faults
