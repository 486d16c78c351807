// Moving the data folder onto a disk that refuses the copy: the old folder
// and the pointer stay exactly as they were, and the same move works once
// the disk does. And a move of a data folder whose documents are links (kept
// with one's dotfiles): the next start finds them all in the new folder.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/paths/lumenar_data_path.h"
#include "faults/scratch_mount.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/tracker/repositories/tracker_repository.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

// "ok", "refused: <why>" or "error: <what>", whichever way the move ended.
std::string outcomeOf(const std::function<DataFolderApplyResult()>& move) {
  // A failed copy may come back as a result or as an exception; folding both into one string lets
  // the test treat them alike and still show the reason.
  try {
    const DataFolderApplyResult result = move();
    if (result.ok) return "ok";
    // A refusal without a message yields "refused: ", which still differs from "ok".
    return "refused: " + result.message.value_or("");
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

// An installed program in app/ whose home is home/: the standard data folder
// is home/.local/share/lumenar, which also holds the pointer file.
class DataFolderMoveUnderFault : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    // This check comes before the ScratchMount is made, which is why disk_ is a pointer and not a
    // plain member.
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    home_.mkdir("app");
    home_.write(source("conf/settings.json"), "{\"ui.locale\": \"fr\"}");
    home_.write(source("bibles/bible.en.kjv.ormax"), "---\ntype: bible\n---\n" + std::string(64 * 1024, 'v'));
    home_.write(source("trackers/tracker.0123456789.ormax"), "---\ntype: data\n---\n");
    home_.write(source("cache/search-index/KJV.v8.json"), std::string(32 * 1024, '{'));
  }

  // The path is relative to the temp folder: home_.write and home_.read take it as it is, while
  // the move needs it wrapped in home_.path. Without an argument it names the data folder itself,
  // with no trailing slash.
  static std::string source(const std::string& relative = "") {
    return relative.empty() ? "home/.local/share/lumenar" : "home/.local/share/lumenar/" + relative;
  }
  EnvironmentLookup env() const {
    // Every variable but HOME reads as unset, so an XDG_DATA_HOME of the machine running the tests
    // cannot redirect the standard folder.
    return [home = home_.path("home")](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return home;
      return std::nullopt;
    };
  }
  std::string move() const {
    // The arguments are the same on each call, so a second call is a true retry into the same
    // target.
    return outcomeOf([&] {
      return applyCustomDataPath(disk_->path("moved"), home_.path(source()), true, home_.path("app"), env());
    });
  }

  TempFolder home_;
  std::unique_ptr<ScratchMount> disk_;
};

TEST_P(DataFolderMoveUnderFault, LeavesTheOldFolderAndThePointerAsTheyWereAndMovesOnceLifted) {
  // Taken before the fault and before any pointer exists, this one snapshot serves twice: the old
  // folder must equal it after the refusal, and the new folder after the retry.
  const FolderSnapshot before = snapshotOf(home_.path(source()));
  disk_->apply(GetParam());

  const std::string refused = move();
  EXPECT_NE(refused, "ok");
  const FolderSnapshot after = snapshotOf(home_.path(source()));
  EXPECT_EQ(after, before) << describeDifference(before, after);
  EXPECT_FALSE(home_.exists(source("datapath.txt"))) << "the pointer was written after a failed copy";

  disk_->lift(GetParam());
  EXPECT_EQ(move(), "ok");
  // Equality also rules out extras: a partial file left by the refused attempt, or a datapath.txt
  // carried along, would show up here as a difference.
  const FolderSnapshot target = snapshotOf(disk_->path("moved"));
  EXPECT_EQ(target, before) << describeDifference(before, target);
  EXPECT_EQ(home_.read(source("datapath.txt")), disk_->path("moved") + "\n");
}

// The lambda's text becomes the end of each test's name, so GoogleTest needs it to be unique per
// fault and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, DataFolderMoveUnderFault, ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly),
                         [](const auto& info) { return std::string(faultName(info.param)); });

TEST(DataFolderMoveOfLinkedDocuments, TheNextStartReadsThemFromTheNewFolder) {
  namespace fs = std::filesystem;
  TempFolder home;
  home.mkdir("app");
  const LumenarDataPath old = LumenarDataPath::fromRoot(home.path("home/.local/share/lumenar"));
  const std::string settings = "{\n  \"ui.locale\": \"fr\",\n  \"tour.workspaceIntroSeen\": true\n}";
  const std::string tracker =
      "---\normax:\n  type: \"tracker\"\n  version: 1.0\ntracker:\n  GUIDTracker: \"0123456789abcdef\"\n"
      "  Name: \"Through the year\"\n  readstatus:\n    1: \"1;2;3\"\n---\n";
  home.write("dotfiles/settings.json", settings);
  saveProfileListFile<CopyProfileCodec>(
      home.path("dotfiles/copy-profiles.ormax"),
      {builtinDefaultCopyProfile().copyWith({.id = "mine", .name = "Kept with my dotfiles"})});
  // The codec decides these bytes, so they are read back now to be compared after the move.
  const std::string profiles = home.read("dotfiles/copy-profiles.ormax");
  home.write("dotfiles/tracker.ormax", tracker);
  home.write("home/.local/share/lumenar/bibles/bible.en.kjv.ormax", "---\ntype: bible\n---\n");
  // A link cannot be made in a folder that does not exist; bibles/ already came with the file
  // written above.
  fs::create_directories(old.conf());
  fs::create_directories(old.trackers());
  fs::create_symlink(home.path("dotfiles/settings.json"), old.settingsFile());
  // Relative links too, as a dotfiles manager makes them.
  fs::create_symlink("../../../../../dotfiles/copy-profiles.ormax", old.copyProfilesFile());
  fs::create_symlink(home.path("dotfiles/tracker.ormax"), old.trackers() + "/tracker.0123456789.ormax");
  const EnvironmentLookup env = [&home](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path("home");
    return std::nullopt;
  };

  const DataFolderApplyResult result = applyCustomDataPath(home.path("moved"), old.root, true, home.path("app"), env);
  // The links stay where they were, so the old folder is not wholly gone.
  EXPECT_EQ(result, (DataFolderApplyResult{true, std::nullopt, true, old.root}));

  const LumenarDataPath moved = LumenarDataPath::fromRoot(home.path("moved"));
  // Copying the links as links would not do. Five levels up from home/.local/share/lumenar/conf is
  // the temp folder, but from moved/conf the second level already is, so the relative link would
  // miss dotfiles/.
  for (const std::string& file : {moved.settingsFile(), moved.copyProfilesFile(),
                                  moved.trackers() + "/tracker.0123456789.ormax"}) {
    // symlink_status looks at the entry itself; a plain is_regular_file(file) would follow a link
    // and pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file << " is no file of its own";
  }
  EXPECT_EQ(JsonPrefsStore::open(moved.settingsFile())->getString("ui.locale"), "fr");
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(moved.copyProfilesFile()).profiles().at(0).name, "Kept with my dotfiles");
  const TrackerLoadResult trackers = TrackerRepository(moved).loadAll();
  // An assertion that ends the test, since the lines below index the first tracker.
  ASSERT_EQ(trackers.trackers.size(), 1u);
  EXPECT_EQ(trackers.trackers[0].name, "Through the year");
  EXPECT_EQ(trackers.trackers[0].readStatus.at(1), "1;2;3");

  // The move reads through the links but must neither replace them nor touch the files they name.
  EXPECT_TRUE(fs::is_symlink(old.settingsFile()));
  EXPECT_TRUE(fs::is_symlink(old.copyProfilesFile()));
  EXPECT_EQ(home.read("dotfiles/settings.json"), settings);
  EXPECT_EQ(home.read("dotfiles/copy-profiles.ormax"), profiles);
  EXPECT_EQ(home.read("dotfiles/tracker.ormax"), tracker);
  // The one plain document is gone from the old folder, so the links stayed because they are
  // links, not because the removal was skipped.
  EXPECT_FALSE(home.exists("home/.local/share/lumenar/bibles/bible.en.kjv.ormax"));
}

}  // namespace
}  // namespace lumenar::faults
