// A start that finds no edition copies the factory content into the data
// root. When the disk is full, out of inodes or read-only, it stops with the
// reason and copies nothing by halves; the files already there stay as they
// were, and the next start after the fault copies what is missing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "faults/scratch_mount.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "support/temp_folder.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;

const std::string kEdition =
    "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: en.kjv\n---\n1:1:1 In the beginning.\n";

class FactoryCopyUnderFault : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    // The program folder lies elsewhere, with its content folder.
    program_.write("content/bibles/bible.en.kjv.ormax", kEdition);
    program_.write("content/bibles/bible-books.en.ormax", "---\normax:\n  type: bible-books\n---\n");
    program_.write("content/conf/db.copyprofile.ormax", "factory copy profiles\n");
    // A person removed every edition; their settings and profiles remain.
    for (const char* folder : {"bibles", "conf", "trackers", "cache/search-index"}) {
      fs::create_directories(dataRoot() + "/" + folder);
    }
    std::ofstream(dataRoot() + "/conf/settings.json") << "{\"ui.locale\": \"fr\"}";
    std::ofstream(dataRoot() + "/conf/db.copyprofile.ormax") << "their own copy profiles\n";
  }

  std::string dataRoot() const { return disk_->path("home/.local/share/lumenar"); }

  LumenarDataPathResolution start() {
    const EnvironmentLookup env = [this](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return disk_->path("home");
      return std::nullopt;
    };
    return resolveLumenarDataPath(false, program_.path(), env);
  }

  // Every file of the data root is the person's own or a whole factory file.
  void expectNothingHalfCopied() {
    for (const auto& [name, bytes] : snapshotOf(dataRoot())) {
      if (bytes == "<folder>") continue;
      if (name == "conf/settings.json") {
        EXPECT_EQ(bytes, "{\"ui.locale\": \"fr\"}");
      } else if (name == "conf/db.copyprofile.ormax") {
        EXPECT_EQ(bytes, "their own copy profiles\n") << "a factory file replaced the person's";
      } else {
        EXPECT_EQ(bytes, program_.read("content/" + name)) << name;
      }
    }
  }

  std::unique_ptr<ScratchMount> disk_;
  TempFolder program_;
};

TEST_P(FactoryCopyUnderFault, StopsWithTheReasonAndCopiesTheRestOnceLifted) {
  const Fault fault = GetParam();
  disk_->apply(fault);
  const std::string target = dataRoot() + "/bibles/bible.en.kjv.ormax";
  const std::string reason = fault == Fault::readOnly ? "Read-only file system" : "No space left on device";
  const std::string step = fault == Fault::fullDisk ? "Cannot write file" : "Cannot create file";
  try {
    start();
    ADD_FAILURE() << "the start went through";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(std::string(e.what()), "filesystem error: " + step + ": " + reason + " [" + target + "]");
  }
  expectNothingHalfCopied();

  disk_->lift(fault);
  const LumenarDataPathResolution resolved = start();
  EXPECT_EQ(resolved.path.root, dataRoot());
  EXPECT_EQ(snapshotOf(dataRoot() + "/bibles"),
            (FolderSnapshot{{"bible-books.en.ormax", program_.read("content/bibles/bible-books.en.ormax")},
                            {"bible.en.kjv.ormax", kEdition}}));
  expectNothingHalfCopied();
}

INSTANTIATE_TEST_SUITE_P(, FactoryCopyUnderFault, ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly),
                         [](const auto& info) { return std::string(faultName(info.param)); });

}  // namespace
}  // namespace lumenar::faults
