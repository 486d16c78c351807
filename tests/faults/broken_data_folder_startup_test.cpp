// The start-up as the program runs it, in-process (the widget harness), on a
// data folder that something damaged: settings of random bytes, an empty
// copy-profile file, a typographic-profile file cut in the middle, and a
// folder in bibles/ named like an edition. The workspace opens; damaged
// files are kept aside and never written over; the cells that read them
// later (as the screens do) fall back, report what they kept aside, and load
// the edition that is sound.

#include <gtest/gtest.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/seed_files.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "core/modules/module_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/app_shell/fake_window.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "platform/glib/glib_event_loop.h"
#include "platform/platform_services.h"
#include "support/temp_folder.h"
#include "widgets/harness/fake_embedding.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar::faults {
namespace {

namespace fs = std::filesystem;

// Bytes that no reader makes sense of, the same on every run.
std::string randomBytes(std::size_t count) {
  std::mt19937 random(20250131);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

const std::string kSettings = randomBytes(4096);
const std::string kCutTypographic(lumenar::testing::kSeedTypographicProfilesFile.substr(
    0, lumenar::testing::kSeedTypographicProfilesFile.size() / 2));
const std::string kEdition =
    "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: en.sound\n  language: en\n---\n"
    "1:1:1 In the beginning God created the heaven and the earth.\n";

// The one entry of the folder whose name starts with `prefix`.
std::string onlyEntryStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) found.push_back(name);
  }
  return found.size() == 1 ? folder + "/" + found[0] : "";
}

class BrokenDataFolderStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    ::setenv("HOME", home_.path().c_str(), 1);
    home_.write(".local/share/lumenar/conf/settings.json", kSettings);
    home_.write(".local/share/lumenar/conf/db.copyprofile.ormax", "");
    home_.write(".local/share/lumenar/conf/db.typographicprofile.ormax", kCutTypographic);
    home_.mkdir(".local/share/lumenar/bibles/bible.en.kjv.ormax");
    home_.write(".local/share/lumenar/bibles/bible.en.sound.ormax", kEdition);
    view_ = Gtk::make_managed<Gtk::Overlay>();
    shown_ = std::make_unique<lumenar::testing::TestWindow>(*view_);
    embedding_ = std::make_unique<lumenar::testing::FakeEmbedding>(window_.messenger, *view_, "");
    services_ = std::make_unique<PlatformServices>(embedding_->embedding());
    startup_ = std::make_unique<AppStartup>(*services_, loop_, *view_);
  }
  void TearDown() override {
    shown_.reset();
    startup_.reset();
    services_.reset();
  }

  std::string data(const std::string& relative) const { return home_.path(".local/share/lumenar/" + relative); }

  Gtk::Widget& start() {
    startup_->runApp(false);
    shown_->show(turn());
    if (!lumenar::testing::pumpUntil([this] { return embedding_->firstFramesReported() > 0; }, turn())) {
      throw lumenar::testing::MissingWidget("no first frame was reported");
    }
    return *startup_->root();
  }
  std::function<void()> turn() {
    return [this] { window_.answerAll(); };
  }

  TempFolder home_;
  lumenar::testing::FakeWindow window_;
  Gtk::Overlay* view_ = nullptr;
  std::unique_ptr<lumenar::testing::TestWindow> shown_;
  std::unique_ptr<lumenar::testing::FakeEmbedding> embedding_;
  std::unique_ptr<PlatformServices> services_;
  GlibEventLoop loop_;
  std::unique_ptr<AppStartup> startup_;
};

TEST_F(BrokenDataFolderStartup, OpensTheWorkspaceAndKeepsTheDamagedFilesAside) {
  Gtk::Widget& root = start();
  EXPECT_NE(lumenar::testing::findByName(root, "workspace"), nullptr) << "the workspace did not open";
  EXPECT_TRUE(lumenar::testing::findLabels(root, "Lumenar cannot start").empty());

  const std::string keptSettings = onlyEntryStartingWith(data("conf"), "settings.json.broken-");
  ASSERT_NE(keptSettings, "") << "the settings were not kept aside";
  EXPECT_TRUE(home_.read(fs::relative(keptSettings, home_.path()).string()) == kSettings);
  // The search tab reads the profiles at once: each damaged file goes aside
  // whole and the seeds take its place.
  for (const auto& [file, bytes] : {std::pair<std::string, std::string>{"db.copyprofile.ormax", ""},
                                    std::pair<std::string, std::string>{"db.typographicprofile.ormax", kCutTypographic}}) {
    SCOPED_TRACE(file);
    const std::string aside = onlyEntryStartingWith(data("conf"), file + ".broken-");
    ASSERT_NE(aside, "") << "the damaged file was not kept aside";
    EXPECT_EQ(home_.read(fs::relative(aside, home_.path()).string()), bytes);
  }
  EXPECT_EQ(home_.read(".local/share/lumenar/conf/db.copyprofile.ormax"), lumenar::testing::kSeedCopyProfilesFile);
  EXPECT_TRUE(fs::is_directory(data("bibles/bible.en.kjv.ormax")));

  // Closing the window saves its frame in fresh settings, beside the kept file.
  window_.raise("close");
  lumenar::testing::pumpPending(turn());
  EXPECT_TRUE(home_.read(fs::relative(keptSettings, home_.path()).string()) == kSettings);
  EXPECT_TRUE(JsonPrefsStore::open(data("conf/settings.json"))->getDouble("window.width"));
}

TEST_F(BrokenDataFolderStartup, TheCellsFallBackAndLoadTheSoundEdition) {
  start();
  // A container over the same data root reads what the screens will read.
  ManualEventLoop loop;
  Container cells(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(home_.path(".local/share/lumenar")))});
  cells.read(copyProfilesProvider);
  cells.read(typographicProfilesProvider);
  cells.read(bibleCatalogProvider);
  test::drainOffLoop(loop);

  EXPECT_EQ(cells.read(copyProfilesProvider).value(), std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  EXPECT_EQ(cells.read(typographicProfilesProvider).value(), seedTypographicProfiles());
  // Each damaged file is kept aside with its bytes, whichever container
  // read it first.
  struct Kept {
    std::string file;
    std::string bytes;
  };
  for (const Kept& kept : {Kept{"db.copyprofile.ormax", ""}, Kept{"db.typographicprofile.ormax", kCutTypographic}}) {
    SCOPED_TRACE(kept.file);
    const std::string aside = onlyEntryStartingWith(data("conf"), kept.file + ".broken-");
    ASSERT_NE(aside, "");
    EXPECT_EQ(home_.read(fs::relative(aside, home_.path()).string()), kept.bytes);
  }
  EXPECT_EQ(home_.read(".local/share/lumenar/conf/db.copyprofile.ormax"), lumenar::testing::kSeedCopyProfilesFile);

  const auto catalog = cells.read(bibleCatalogProvider);
  ASSERT_TRUE(catalog.hasValue());
  EXPECT_EQ(catalog.value().editionIds(), std::vector<std::string>{"en.sound"});
  EXPECT_TRUE(catalog.value().loadIssues().empty()) << catalog.value().loadIssues()[0].message;
  EXPECT_TRUE(fs::is_directory(data("bibles/bible.en.kjv.ormax")));
}

}  // namespace
}  // namespace lumenar::faults
