#pragma once

// A screen of the shell in a test window, over a state container made as the
// start-up makes it (preferences in a fresh folder, the plugin clients on a
// fake program window) and the hand-driven loop. settle() runs the main
// loop until nothing is left to do: cell listeners, the program's answers,
// GTK's own work.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/state/container.h"
#include "features/app_shell/fake_window.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

// Settings of a data folder whose first-run tour was already seen.
inline constexpr const char* kTourSeen = R"({"tour.workspaceIntroSeen": true})";

class ShellWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
  void TearDown() override {
    shown_.reset();
    container_.reset();
  }

  // A new container; a screen shown on an earlier one goes first.
  Container& container(const std::string& settingsJson = "") {
    shown_.reset();
    container_.reset();
    if (!settingsJson.empty()) folder_.write("conf/settings.json", settingsJson);
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{overrideWith(prefsStoreProvider, store),
                                     overrideWith(windowManagerClientProvider, &window_.windowManager),
                                     overrideWith(gtkDecorationLayoutClientProvider, &window_.decorationLayout)});
    return *container_;
  }

  // Shows a managed widget in a 1280 x 720 window and lets it settle.
  TestWindow& show(Gtk::Widget& content) {
    shown_ = std::make_unique<TestWindow>(content);
    shown_->show(turn());
    settle();
    return *shown_;
  }

  void settle() {
    pumpPending(turn());
    if (shown_) shown_->nextFrame(turn());
    pumpPending(turn());
  }
  bool settleUntil(const std::function<bool()>& done) { return pumpUntil(done, turn()); }

  // What the program was asked since the last look, and forgets it.
  std::vector<std::string> calls() {
    settle();
    return std::exchange(window_.log, {});
  }

  // The window raises an event (the program would, after a maximize say).
  void raise(const std::string& event) {
    window_.raise(event);
    settle();
  }

  TempFolder folder_;
  FakeWindow window_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  std::unique_ptr<TestWindow> shown_;

 private:
  std::function<void()> turn() {
    return [this] {
      loop_.drain();
      window_.answerAll();
    };
  }
};

}  // namespace lumenar::testing
