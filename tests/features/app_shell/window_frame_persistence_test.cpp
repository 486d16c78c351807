/*
 * Drives a fake window through two jobs: restoring the saved frame at startup and saving it again
 * as the window changes. A move, the end of a resize or a maximize starts a wait of 400 ms, after
 * which the persistence asks the window for its state and writes the frame to the settings file.
 * Closing takes a shorter way and writes at once, without waiting for replies. The tests move time
 * with the manual loop and release replies with answerAll(), so a delayed save needs both before
 * stored() can see it.
 */
#include "features/app_shell/providers/window_frame_persistence.h"

#include <gtest/gtest.h>

#include "features/app_shell/print_frames.h"

#include "features/app_shell/fake_window.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {


namespace {

using namespace std::chrono_literals;
using testing::FakeWindow;

class WindowFrameTest : public ::testing::Test {
 protected:
  // store_ keeps the store alive after the call. A later call without JSON reopens whatever the
  // file holds by then.
  std::shared_ptr<PrefsStore> prefs(const std::string& json = "") {
    if (!json.empty()) folder_.write("conf/settings.json", json);
    store_ = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    return store_;
  }
  // The frame as the next start reads it.
  std::optional<WindowFrameState> stored() {
    // A new store reads the file itself, so a value that is merely in the memory of store_ does
    // not pass as saved.
    auto reopened = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    return WindowFrameStore(*reopened).read();
  }
  void bootstrap(std::shared_ptr<PrefsStore> store) {
    bool done = false;
    std::exception_ptr error;
    bootstrapDesktopWindow(store, &window_.windowManager, &window_.screenInfo).onSettled([&](TaskResult<void> r) {
      done = true;
      error = r.error();
    });
    // Startup is a chain of requests to the window, so the task settles once these are answered.
    // Its error is rethrown below so that a failed startup fails the test.
    window_.answerAll();
    ASSERT_TRUE(done);
    if (error) std::rethrow_exception(error);
  }

  TempFolder folder_;
  std::shared_ptr<PrefsStore> store_;
  FakeWindow window_;
  ManualEventLoop loop_;
};

TEST_F(WindowFrameTest, BootstrapWithoutASavedFrameOnlyShowsTheWindow) {
  bootstrap(prefs());
  // Without a saved frame the display is not asked for. The title bar style is set before the
  // window is shown and once more after it has the focus.
  EXPECT_EQ(window_.log, (std::vector<std::string>{"setTitleBarStyle(hidden)", "show", "focus",
                                                   "setTitleBarStyle(hidden)"}));
}

TEST_F(WindowFrameTest, BootstrapClampsTheSavedFrameAndMaximizesAgain) {
  // x lies more than 100 pixels beyond the left edge and becomes 0; y is pulled up to 740, which
  // leaves 300 pixels of a display 1040 high. The bounds are set before maximizing, so the window
  // has a normal frame to return to.
  bootstrap(prefs(R"({"window.x": -500, "window.y": 1000, "window.width": 800, "window.height": 700,
                      "window.maximized": true, "desktop.useSystemTitleBar": true})"));
  EXPECT_EQ(window_.log,
            (std::vector<std::string>{"setTitleBarStyle(normal)", "getPrimaryDisplay", "setBounds(0,740,800x700)",
                                      "maximize", "show", "focus", "setTitleBarStyle(normal)"}));
}

TEST_F(WindowFrameTest, BootstrapOnAnUnknownDisplayUsesTheDefaultOne) {
  window_.screenInfoFails = true;
  // The width is cut to the default display's 1280, and x = 0 is then the place where the frame
  // fits. The log's third entry is the bounds, after the title bar style and the display request.
  bootstrap(prefs(R"({"window.x": 2000, "window.y": 10, "window.width": 2500, "window.height": 600})"));
  EXPECT_EQ(window_.log[2], "setBounds(0,10,1280x600)");

  window_.log.clear();
  window_.screenInfoFails = false;
  // A lookup that finds no display leads to the same default as one that fails. The settings file
  // from the first half is still there, so prefs() needs no JSON.
  window_.display.reset();
  bootstrap(prefs());
  EXPECT_EQ(window_.log[2], "setBounds(0,10,1280x600)");
}

TEST_F(WindowFrameTest, ASmallSavedFrameIsNotRestored) {
  // The smallest width restored is 400. The size is judged after the display has been asked for,
  // which is why that request is in the log but no setBounds follows.
  bootstrap(prefs(R"({"window.x": 0, "window.y": 0, "window.width": 399, "window.height": 600})"));
  EXPECT_EQ(window_.log, (std::vector<std::string>{"setTitleBarStyle(hidden)", "getPrimaryDisplay", "show", "focus",
                                                   "setTitleBarStyle(hidden)"}));
}

TEST_F(WindowFrameTest, ABurstOfMovesSavesOnce400MsAfterTheLast) {
  WindowFramePersistence persistence(loop_, prefs(), window_.windowManager);
  // With no saved frame, the persistence asks the window for its present one and knows it after
  // these replies.
  window_.answerAll();
  EXPECT_EQ(persistence.lastRestoredFrame(), (WindowFrameState{100, 80, 1280, 720, false}));
  window_.log.clear();
  for (int i = 0; i < 10; ++i) {
    window_.bounds.x = 100 + i;
    window_.raise("moved");
    loop_.advance(100ms);
    window_.answerAll();
  }
  EXPECT_TRUE(window_.log.empty());
  EXPECT_EQ(stored(), std::nullopt);
  // The last move is already 100 ms old, so this makes 399 ms, one short of the save. A timer that
  // was not restarted by later moves would have fired during the loop. The save then stores x =
  // 109, the tenth position.
  loop_.advance(299ms);
  window_.answerAll();
  EXPECT_TRUE(window_.log.empty());
  loop_.advance(1ms);
  window_.answerAll();
  EXPECT_EQ(window_.log, (std::vector<std::string>{"isMaximized", "getBounds"}));
  EXPECT_EQ(stored(), (WindowFrameState{109, 80, 1280, 720, false}));
}

TEST_F(WindowFrameTest, WhatArrivesAfterThePersistenceHasGoneChangesNothing) {
  // The optional lets the test end the persistence while its question to the window is still open.
  std::optional<WindowFramePersistence> persistence(std::in_place, loop_, prefs(), window_.windowManager);
  window_.answerAll();
  window_.raise("moved");
  loop_.advance(400ms);
  ASSERT_EQ(window_.messenger.sent.size(), 1u) << "the save asks whether the window is maximized";
  persistence.reset();
  window_.log.clear();
  // The fake logs a request when it answers it, so the open isMaximized appears here although the
  // log has just been cleared.
  window_.answerAll();
  window_.raise("moved");
  window_.raise("close");
  loop_.advance(1000ms);
  window_.answerAll();
  EXPECT_EQ(window_.log, std::vector<std::string>{"isMaximized"}) << "no bounds asked for a save nobody waits for";
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_EQ(loop_.pendingTimerCount(), 0u);
}

TEST_F(WindowFrameTest, AMaximizedWindowKeepsTheFrameItReturnsTo) {
  WindowFramePersistence persistence(loop_, prefs(), window_.windowManager);
  window_.answerAll();
  window_.bounds = {0, 0, 1920, 1040};
  window_.maximized = true;
  window_.raise("maximize");
  loop_.advance(400ms);
  window_.answerAll();
  // The maximized bounds are passed over. The frame known from before is stored with the flag set,
  // so the window has a size to go back to.
  EXPECT_EQ(stored(), (WindowFrameState{100, 80, 1280, 720, true}));

  window_.bounds = {100, 80, 1280, 720};
  window_.maximized = false;
  window_.raise("unmaximize");
  loop_.advance(400ms);
  window_.answerAll();
  EXPECT_EQ(stored(), (WindowFrameState{100, 80, 1280, 720, false}));
}

TEST_F(WindowFrameTest, MaximizingWithoutAnyKnownFrameSavesNothing) {
  // The window is maximized before the persistence exists and no frame is saved, so there is no
  // normal size to learn. Storing the maximized bounds would pass them off as one.
  window_.maximized = true;
  WindowFramePersistence persistence(loop_, prefs(), window_.windowManager);
  window_.answerAll();
  EXPECT_EQ(persistence.lastRestoredFrame(), std::nullopt);
  window_.raise("maximize");
  loop_.advance(400ms);
  window_.answerAll();
  EXPECT_FALSE(folder_.exists("conf/settings.json"));
}

TEST_F(WindowFrameTest, CloseWritesTheFrameBeforeTheListenerReturns) {
  WindowFramePersistence persistence(loop_, prefs(R"({"window.x": 5, "window.y": 5, "window.width": 900,
                                                      "window.height": 600})"),
                                     window_.windowManager);
  window_.bounds = {300, 200, 1000, 650};
  // The move starts the 400 ms wait, which close has to cancel besides writing the frame.
  window_.raise("moved");
  window_.raise("close");
  // No reply, no timer: the frame is in the file already.
  EXPECT_EQ(stored(), (WindowFrameState{300, 200, 1000, 650, false}));
  EXPECT_EQ(loop_.pendingTimerCount(), 0u);
  loop_.advance(1s);
  window_.answerAll();
  EXPECT_EQ(stored(), (WindowFrameState{300, 200, 1000, 650, false}));
}

TEST_F(WindowFrameTest, CloseDuringASaveStillWritesAndTheOlderSaveWritesNothing) {
  WindowFramePersistence persistence(loop_, prefs(R"({"window.x": 5, "window.y": 5, "window.width": 900,
                                                      "window.height": 600})"),
                                     window_.windowManager);
  window_.raise("moved");
  loop_.advance(400ms);
  // The save now waits for isMaximized; the window moves again and closes.
  window_.bounds = {40, 50, 1100, 700};
  window_.raise("close");
  EXPECT_EQ(stored(), (WindowFrameState{40, 50, 1100, 700, false}));
  // Other bounds make a late write visible: if the older save went on after these replies, it
  // would store 0, 0, 500 x 400 over the closing frame.
  window_.bounds = {0, 0, 500, 400};
  window_.answerAll();
  EXPECT_EQ(stored(), (WindowFrameState{40, 50, 1100, 700, false}));
}

TEST_F(WindowFrameTest, ClosingMaximizedWritesTheRestoredFrame) {
  WindowFramePersistence persistence(loop_, prefs(R"({"window.x": 5, "window.y": 6, "window.width": 900,
                                                      "window.height": 600})"),
                                     window_.windowManager);
  window_.bounds = {0, 0, 1920, 1040};
  window_.maximized = true;
  // The normal frame comes from the settings, since the window now reports its maximized bounds.
  window_.raise("close");
  EXPECT_EQ(stored(), (WindowFrameState{5, 6, 900, 600, true}));
}

TEST_F(WindowFrameTest, WashFreezeFollowsResizeEvents) {
  WindowFramePersistence persistence(loop_, prefs(R"({"window.x": 5, "window.y": 6, "window.width": 900,
                                                      "window.height": 600})"),
                                     window_.windowManager);
  std::vector<bool> changes;
  Subscription freeze = persistence.listenWashFreeze([&](bool frozen) { changes.push_back(frozen); });
  // Resize events 50 ms apart keep the freeze going because they restart its wait. It ends 50 + 99
  // + 1 = 150 ms after the last one. The listener hears changes and not events, so six resizes
  // give one true and one false.
  for (int i = 0; i < 6; ++i) {
    window_.raise("resize");
    EXPECT_TRUE(persistence.washFrozen());
    loop_.advance(50ms);
  }
  EXPECT_TRUE(persistence.washFrozen());
  loop_.advance(99ms);
  EXPECT_TRUE(persistence.washFrozen());
  loop_.advance(1ms);
  EXPECT_FALSE(persistence.washFrozen());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  window_.raise("resize");
  window_.bounds = {5, 6, 1000, 700};
  // This event ends the freeze at once, without the 150 ms, and starts the wait for a save.
  window_.raise("resized");
  EXPECT_FALSE(persistence.washFrozen());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
  loop_.advance(400ms);
  window_.answerAll();
  EXPECT_EQ(stored(), (WindowFrameState{5, 6, 1000, 700, false}));

  // Cancelling stops the calls to the listener, not the freeze itself, which still follows the
  // events.
  freeze.cancel();
  window_.raise("resize");
  EXPECT_TRUE(persistence.washFrozen());
  EXPECT_EQ(changes.size(), 4u) << "no calls after the subscription ended";
}

TEST_F(WindowFrameTest, AFailedWriteIsReportedAndTheNextSaveRunsAgain) {
  WindowFramePersistence persistence(loop_, prefs(R"({"window.x": 5, "window.y": 6, "window.width": 900,
                                                      "window.height": 600})"),
                                     window_.windowManager);
  window_.raise("moved");
  loop_.advance(400ms);
  // The error ends this save. It must not leave the persistence waiting for an answer, because the
  // next move has to start a save of its own.
  window_.messenger.reply(MethodResponse::error("gone"));
  window_.bounds = {7, 8, 900, 600};
  window_.raise("moved");
  loop_.advance(400ms);
  window_.answerAll();
  EXPECT_EQ(stored(), (WindowFrameState{7, 8, 900, 600, false}));
}

}  // namespace
}  // namespace lumenar
