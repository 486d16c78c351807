/*
 * Runs the title bar and button layout providers in a container whose settings store, window
 * client and layout client are overridden with a temporary file and a fake window. Requests to the
 * fake stay open until the test answers them, so a test can look at the state between a request
 * and its reply. A test calls start() first, then reads a provider to bring it to life, and then
 * replies or sends events.
 */
#include <gtest/gtest.h>

#include "features/app_shell/fake_window.h"
#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/gtk_decoration_layout_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

using C = GtkWindowControl;
using testing::FakeWindow;

class ShellCellsTest : public ::testing::Test {
 protected:
  // The JSON has to be on disk before the store opens. With an empty argument the store starts
  // without a file.
  void start(const std::string& json = "") {
    if (!json.empty()) folder_.write("conf/settings.json", json);
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{overrideWith(prefsStoreProvider, store),
                                     overrideWith(windowManagerClientProvider, &window_.windowManager),
                                     overrideWith(gtkDecorationLayoutClientProvider, &window_.decorationLayout)});
  }
  void sendLayoutEvent(const std::string& layout) {
    window_.messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope(CodecValue(layout)));
  }

  // Members are destroyed in reverse order, so the container goes first, while the loop and the
  // fake window it points to still exist.
  TempFolder folder_;
  FakeWindow window_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
};

TEST_F(ShellCellsTest, SwitchingTheTitleBarWritesUpdatesBothCellsAndTheWindow) {
  start();
  EXPECT_FALSE(container_->read(useSystemTitleBarProvider));
  EXPECT_TRUE(container_->read(integratedDesktopHeaderProvider));
  bool done = false;
  container_->notifier(useSystemTitleBarProvider).setUseSystemTitleBar(true).onSettled([&](TaskResult<void> r) {
    done = !r.hasError();
  });
  // The integrated header is the opposite of the system title bar. Both the cell and the file have
  // changed by now, although the window has not answered; the task settles after that answer.
  EXPECT_FALSE(container_->read(integratedDesktopHeaderProvider));
  EXPECT_EQ(JsonPrefsStore::open(folder_.path("conf/settings.json"))->getBool("desktop.useSystemTitleBar"), true);
  window_.answerAll();
  EXPECT_TRUE(done);
  EXPECT_EQ(window_.log, std::vector<std::string>{"setTitleBarStyle(normal)"});
}

TEST_F(ShellCellsTest, TheLayoutStartsAsTheDefaultAndFollowsTheDesktop) {
  start();
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider), GtkDecorationLayout::defaultLayout());
  // Listening to the events and asking for the current layout.
  ASSERT_EQ(window_.messenger.sent.size(), 2u);
  EXPECT_EQ(window_.messenger.sent[0].channel, kGtkDecorationLayoutEventsChannel);
  // Replies answer the requests in the order they were sent: this one accepts the listening, the
  // next one carries the current layout.
  window_.messenger.reply(MethodResponse::success());
  window_.messenger.reply(MethodResponse::success("close,minimize:"));
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider).leading, (std::vector<C>{C::close, C::minimize}));

  sendLayoutEvent("menu:close");
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider), (GtkDecorationLayout{{}, {C::close}}));
}

TEST_F(ShellCellsTest, AnInitialAnswerAfterAChangeReplacesIt) {
  start();
  // The value is not needed. The read starts the provider, and without it there would be no
  // request to answer.
  container_->read(gtkDecorationLayoutProvider);
  window_.messenger.reply(MethodResponse::success());
  sendLayoutEvent("close:");
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider), (GtkDecorationLayout{{C::close}, {}}));
  // The last arrival wins: this late reply puts ":maximize" over the "close:" that the event
  // brought.
  window_.messenger.reply(MethodResponse::success(":maximize"));
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider), (GtkDecorationLayout{{}, {C::maximize}}));
}

TEST_F(ShellCellsTest, NoAnswerKeepsTheDefaultLayout) {
  start();
  container_->read(gtkDecorationLayoutProvider);
  window_.messenger.reply(MethodResponse::success());
  // Nobody handling the request counts as no layout, so the reader sees the default and no error.
  window_.messenger.replyNoHandler();
  EXPECT_EQ(container_->read(gtkDecorationLayoutProvider), GtkDecorationLayout::defaultLayout());
}

}  // namespace
}  // namespace lumenar
