// Files and folders that cannot be read or moved, in forms that bind root
// too: a read-only mount for a folder whose entries cannot change, and
// permission bits with root's override given up for what cannot be read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "faults/permission_bits_bind.h"
#include "faults/scratch_mount.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// 2025-01-31 14:25:01 UTC
const auto kOpenTime = sys_days{std::chrono::year{2025} / 1 / 31} + 14h + 25min + 1s;
// The time in the name is kOpenTime, 14:25:01 UTC, which the tests pass to JsonPrefsStore::open;
// this makes the name of the kept file predictable.
constexpr const char* kKeptAside = "settings.json.broken-20250131T142501Z";

// Gives an empty string when the file cannot be opened, so a comparison with expected contents
// then fails.
std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory_iterator promises no order.
std::vector<std::string> names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(UnreadableFiles, AnUnreadableSettingsFileIsKeptAside) {
  TempFolder folder;
  folder.write("conf/settings.json", "{\"ui.locale\": \"fr\"}");
  // Destroyed before the folder, so root has its override back by the time the temporary folder is
  // cleaned up.
  PermissionBitsBind bind;
  ::chmod(folder.path("conf/settings.json").c_str(), 0);
  // Moving a file needs write permission on its folder, not on the file, so a file with mode 0 can
  // be renamed though it cannot be read.
  auto store = JsonPrefsStore::open(folder.path("conf/settings.json"), kOpenTime);
  EXPECT_EQ(store->getString("ui.locale"), std::nullopt);
  // Opening moves the old file away but creates no new settings.json; the first setString below
  // does that.
  EXPECT_EQ(folder.list("conf"), std::vector<std::string>{kKeptAside});
  store->setString("ui.locale", "en");
  EXPECT_EQ(folder.read("conf/settings.json"), "{\n  \"ui.locale\": \"en\"\n}");
}

TEST(UnreadableFiles, AnUnreadableBiblesFolderIsAnIssue) {
  TempFolder dir;
  fs::create_directory(dir / "bibles");
  PermissionBitsBind bind;
  fs::permissions(dir / "bibles", fs::perms::none);
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir / "bibles");
  // Restored right after the load, because a folder without permissions could not be listed when
  // the temporary folder is removed.
  fs::permissions(dir / "bibles", fs::perms::owner_all);
  std::vector<std::string> messages;
  for (const auto& issue : catalog.loadIssues()) messages.push_back(issue.message);
  EXPECT_EQ(messages, std::vector<std::string>{"Failed to read bibles directory at \"" + (dir / "bibles").string() + "\""});
  EXPECT_TRUE(catalog.editionIds().empty());
}

// Works on a mount of its own whose conf folder is made while it is writable; each test chooses
// when to turn it read-only.
class LockedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    fs::create_directories(conf());
  }

  std::string conf() const { return disk_->path("conf"); }
  std::string settings() const { return disk_->path("conf/settings.json"); }
  void write(const std::string& relative, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement. A
    // file still open for writing would make the remount in makeReadOnly fail.
    std::ofstream(disk_->path(relative), std::ios::binary | std::ios::trunc) << bytes;
  }

  std::unique_ptr<ScratchMount> disk_;
};

TEST_F(LockedFolders, AReadOnlyFolderFailsTheSettingsWriteAndKeepsTheOldFile) {
  write("conf/settings.json", "{\"ui.locale\": \"fr\"}");
  // Opened before the remount, so that the load succeeds and the write is the step that fails.
  auto store = JsonPrefsStore::open(settings(), kOpenTime);
  disk_->makeReadOnly();
  EXPECT_THROW(store->setString("ui.locale", "en"), fs::filesystem_error);
  // The single name shows that the failed write left no temporary file and moved nothing aside.
  EXPECT_EQ(names(conf()), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(read(settings()), "{\"ui.locale\": \"fr\"}");
}

TEST_F(LockedFolders, ABrokenSettingsFileThatCannotBeMovedIsNeverOverwritten) {
  write("conf/settings.json", "{broken");
  disk_->makeReadOnly();
  // Opening does not throw although the broken file can be neither parsed nor moved; the refusal
  // comes with the first change.
  auto store = JsonPrefsStore::open(settings(), kOpenTime);
  EXPECT_THROW(store->setBool("k", true), fs::filesystem_error);
  EXPECT_EQ(read(settings()), "{broken");

  disk_->makeWritable();
  // The same store tries the move again before it writes. The kept file's name still carries the
  // time the store was opened, not that of this change.
  store->setBool("k", true);
  EXPECT_EQ(read(disk_->path("conf/") + kKeptAside), "{broken");
  EXPECT_EQ(read(settings()), "{\n  \"k\": true\n}");
}

TEST_F(LockedFolders, ACopyProfileFileThatCannotBeMovedAsideStopsTheChangeInsteadOfBeingReplaced) {
  const std::string broken = "not a document";
  write("conf/db.copyprofile.ormax", broken);
  disk_->makeReadOnly();
  ManualEventLoop loop;
  // The data root is the mount itself, so the cell's conf folder is the one the fixture made.
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(disk_->path()))});
  container.read(copyProfilesProvider);
  loop.drain();
  auto& notifier = container.notifier(copyProfilesProvider);
  // The cell still offers the built-in default, and the problem shows only in loadIssue, whose
  // keptAsidePath is empty because the move failed.
  EXPECT_EQ(container.read(copyProfilesProvider).value(), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  ASSERT_TRUE(notifier.loadIssue());
  EXPECT_FALSE(notifier.loadIssue()->keptAsidePath);

  const CopyProfile added = builtinDefaultCopyProfile().copyWith(
      {.id = "a", .name = "A", .isDefault = false, .shortcut1 = CopyShortcutChord{}});
  // While it still cannot be moved, a change fails rather than replace it.
  EXPECT_EQ(testing::errorOf(testing::settle(loop, notifier.upsert(added))),
            "filesystem error: Cannot move the unreadable file aside: Read-only file system [" +
                disk_->path("conf/db.copyprofile.ormax") + "]");
  EXPECT_EQ(read(disk_->path("conf/db.copyprofile.ormax")), broken);

  disk_->makeWritable();
  // The same change now goes through: the broken file is moved aside first, and the issue is
  // updated with the path where its bytes can be found.
  ASSERT_EQ(testing::settle(loop, notifier.upsert(added)).get(), std::nullopt);
  const auto& after = notifier.loadIssue();
  ASSERT_TRUE(after && after->keptAsidePath);
  EXPECT_EQ(read(*after->keptAsidePath), broken);
  // Two profiles: the built-in default and the added "a".
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(disk_->path("conf/db.copyprofile.ormax")).profiles().size(), 2u);
}

}  // namespace
}  // namespace lumenar::faults
