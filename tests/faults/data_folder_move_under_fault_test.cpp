// Moving the data folder onto a disk that refuses the copy: the old folder
// and the pointer stay exactly as they were, and the same move works once
// the disk does.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "faults/scratch_mount.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

// "ok", "refused: <why>" or "error: <what>", whichever way the move ended.
std::string outcomeOf(const std::function<DataFolderApplyResult()>& move) {
  try {
    const DataFolderApplyResult result = move();
    if (result.ok) return "ok";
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
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    home_.mkdir("app");
    home_.write(source("conf/settings.json"), "{\"ui.locale\": \"fr\"}");
    home_.write(source("bibles/bible.en.kjv.ormax"), "---\ntype: bible\n---\n" + std::string(64 * 1024, 'v'));
    home_.write(source("trackers/tracker.0123456789.ormax"), "---\ntype: data\n---\n");
    home_.write(source("cache/search-index/KJV.v8.json"), std::string(32 * 1024, '{'));
  }

  static std::string source(const std::string& relative = "") {
    return relative.empty() ? "home/.local/share/lumenar" : "home/.local/share/lumenar/" + relative;
  }
  EnvironmentLookup env() const {
    return [home = home_.path("home")](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return home;
      return std::nullopt;
    };
  }
  std::string move() const {
    return outcomeOf([&] {
      return applyCustomDataPath(disk_->path("moved"), home_.path(source()), true, home_.path("app"), env());
    });
  }

  TempFolder home_;
  std::unique_ptr<ScratchMount> disk_;
};

TEST_P(DataFolderMoveUnderFault, LeavesTheOldFolderAndThePointerAsTheyWereAndMovesOnceLifted) {
  const FolderSnapshot before = snapshotOf(home_.path(source()));
  disk_->apply(GetParam());

  const std::string refused = move();
  EXPECT_NE(refused, "ok");
  const FolderSnapshot after = snapshotOf(home_.path(source()));
  EXPECT_EQ(after, before) << describeDifference(before, after);
  EXPECT_FALSE(home_.exists(source("datapath.txt"))) << "the pointer was written after a failed copy";

  disk_->lift(GetParam());
  EXPECT_EQ(move(), "ok");
  const FolderSnapshot target = snapshotOf(disk_->path("moved"));
  EXPECT_EQ(target, before) << describeDifference(before, target);
  EXPECT_EQ(home_.read(source("datapath.txt")), disk_->path("moved") + "\n");
}

INSTANTIATE_TEST_SUITE_P(, DataFolderMoveUnderFault, ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly),
                         [](const auto& info) { return std::string(faultName(info.param)); });

}  // namespace
}  // namespace lumenar::faults
