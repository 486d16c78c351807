#pragma once

// A profile page in a management dialog of a test window, over a state
// container whose data folder is a fresh temporary folder and whose
// interface language the test picks. settle() runs the hand-driven loop and
// GTK until nothing is left to do.

#include <gtest/gtest.h>
#include <gtkmm/box.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/container.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/layer_stack.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "support/temp_folder.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

class ProfilesWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
  void TearDown() override {
    window_.reset();
    container_.reset();
  }

  Container& container(AppLocale locale = AppLocale::en) {
    window_.reset();
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path())),
                                     overrideWith(effectiveUiLocaleProvider, locale)});
    return *container_;
  }

  // Opens a management dialog whose root page the builder makes.
  void openDialog(std::function<Gtk::Widget&(DesktopManagementScope&)> root) {
    base_ = Gtk::make_managed<Gtk::Box>();
    window_ = std::make_unique<TestWindow>(*Gtk::make_managed<LayerStack>(*base_), 1280, 860);
    window_->show([this] { loop_.drain(); });
    DesktopDialogShell::showManagement(*base_, std::move(root));
    settle();
  }

  void settle() {
    pumpPending([this] { loop_.drain(); });
    if (window_) window_->nextFrame([this] { loop_.drain(); });
    pumpPending([this] { loop_.drain(); });
  }
  bool settleUntil(const std::function<bool()>& done) { return pumpUntil(done, [this] { loop_.drain(); }); }

  template <class W = Gtk::Widget>
  W* named(const std::string& name) {
    return dynamic_cast<W*>(findByName(window_->content(), name));
  }

  // The profile file is made a folder: the next write fails, whoever runs
  // the test (a read-only folder does not stop the superuser).
  void breakProfileFile(const std::string& file) {
    const std::filesystem::path path = folder_.path("conf/" + file);
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "blocker");
  }

  TempFolder folder_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  Gtk::Box* base_ = nullptr;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace lumenar::testing
