/*
 * Moves a data folder through the relocation notifier and follows the outcome both in the returned
 * task and in the notifier's state. The container under test gets its folders and its lifecycle
 * client by overrides, so the work stays inside a temporary folder and platform calls end in a
 * fake messenger. Tasks settle only while the test drives the event loop by hand. A separate test
 * at the end covers opening a folder through the URL launcher channel.
 */
#include "features/settings/providers/data_folder_relocation_provider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/base/manual_event_loop.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "platform/channel_names.h"
#include "platform/fake_messenger.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// A portable program in usb/Lumenar whose data is in usb/LumenarData, so
// that nothing depends on the home folder.
class RelocationCellTest : public ::testing::Test {
 protected:
  // The folders must be written before the container is built, since the overrides point at them
  // and the copy needs a file whose arrival can be checked.
  RelocationCellTest() : lifecycle_(messenger_) {
    folder_.write("usb/Lumenar/portable", "");
    folder_.write("usb/LumenarData/conf/settings.json", "{}");
    folder_.write("usb/LumenarData/bibles/bible.en.kjv.ormax", "In the beginning");
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{
                   overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path("usb/LumenarData"))),
                   overrideWith(dataFolderPointerInfoProvider,
                                std::optional<DataFolderPointerInfo>(DataFolderPointerInfo{
                                    folder_.path("usb/LumenarData"), folder_.path("usb/Lumenar"), true, std::nullopt})),
                   overrideWith(appLifecycleClientProvider, &lifecycle_)});
  }

  DataFolderRelocationNotifier& relocation() { return container_->notifier(dataFolderRelocationProvider); }
  DataFolderRelocationState state() { return container_->read(dataFolderRelocationProvider); }

  // Runs the loop until the task has settled (the copy runs on a thread of
  // its own).
  template <class T>
  TaskResult<T> settle(Task<T> task) {
    // Empty until the callback has run, which makes it both the loop's stop condition and the
    // holder of the result.
    std::optional<TaskResult<T>> outcome;
    std::move(task).onSettled([&outcome](TaskResult<T> result) { outcome.emplace(std::move(result)); });
    // At most 2000 rounds with pauses of 5 ms, so a task that hangs fails after about ten seconds
    // instead of blocking the test run.
    for (int i = 0; i < 2000 && !outcome; ++i) {
      loop_.drain();
      if (!outcome) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!outcome) throw std::logic_error("the task did not settle");
    return std::move(*outcome);
  }

  TempFolder folder_;
  ManualEventLoop loop_;
  testing::FakeMessenger messenger_;
  AppLifecycleClient lifecycle_;
  // Declared last so that it is destroyed first: it holds the address of the lifecycle client and
  // uses the loop, and the client in turn was built on the messenger.
  std::unique_ptr<Container> container_;
};

TEST_F(RelocationCellTest, AnApplyRunsOffTheLoopAndEndsInItsResult) {
  // The task is kept unsettled so that the running state can be seen before the loop has been
  // drained.
  Task<DataFolderApplyResult> task = relocation().applyCustom(folder_.path("usb/Other"), true);
  EXPECT_TRUE(state().running);
  // A second apply while the first one runs is refused.
  EXPECT_TRUE(settle(relocation().applyStandard(true)).hasError());
  // Draining for the refused call may already have finished the first copy; its result must still
  // arrive here.
  TaskResult<DataFolderApplyResult> result = settle(std::move(task));
  ASSERT_FALSE(result.hasError());
  EXPECT_TRUE(result.get().ok);
  EXPECT_EQ(state(), (DataFolderRelocationState{false, DataFolderApplyResult::success(), std::nullopt}));
  // The pointer file lies beside the program and holds a path relative to it: from usb/Lumenar,
  // "../Other" leads to usb/Other.
  EXPECT_EQ(folder_.read("usb/Lumenar/datapath.txt"), "../Other\n");
  EXPECT_EQ(folder_.read("usb/Other/bibles/bible.en.kjv.ormax"), "In the beginning");
}

// A refused target is an ordinary result carrying a message. The task itself succeeds, so callers
// must look at the result and not only for an error.
TEST_F(RelocationCellTest, ARefusalIsTheResult) {
  folder_.write("afile", "x");
  TaskResult<DataFolderApplyResult> result = settle(relocation().applyCustom(folder_.path("afile"), true));
  ASSERT_FALSE(result.hasError());
  EXPECT_EQ(state().result, DataFolderApplyResult::refused("The path points to a file, not a folder."));
}

TEST_F(RelocationCellTest, RelaunchAsksTheProgramAndKeepsItsFailure) {
  Task<void> asked = relocation().relaunchLumenar();
  // The request has been sent before the loop runs, so the reply can be given straight away.
  ASSERT_EQ(messenger_.sent.size(), 1u);
  EXPECT_EQ(messenger_.sent.front().channel, kAppLifecycleChannel);
  EXPECT_EQ(messenger_.sent.front().call().method, "relaunch");
  messenger_.reply(MethodResponse::error("relaunch_failed", "no such file"));
  TaskResult<void> failed = settle(std::move(asked));
  EXPECT_TRUE(failed.hasError());
  // The failure is reported twice: to the caller through the task, and in the state, whose text
  // includes the platform's message.
  ASSERT_TRUE(state().error.has_value());
  EXPECT_NE(state().error->find("no such file"), std::string::npos);

  // An earlier failure does not block another attempt.
  Task<void> task = relocation().relaunchLumenar();
  messenger_.reply(MethodResponse::success());
  EXPECT_FALSE(settle(std::move(task)).hasError());
}

}  // namespace
}  // namespace lumenar

namespace lumenar {
namespace {

TEST(OpenFolderInFileManager, AFileAddressOfTheFolder) {
  // The space becomes %20 and the accented letter its two UTF-8 bytes, %C3%A9. The # must become
  // %23, or it would start a fragment and cut the path short; slashes stay as they are.
  EXPECT_EQ(fileUrlOfPath("/home/u/My Data/é#1"), "file:///home/u/My%20Data/%C3%A9%231");
  testing::FakeMessenger messenger;
  UrlLauncherClient launcher(messenger);
  std::optional<bool> opened;
  openFolderInSystemFileManager(launcher, "/data/x", [&opened](CallOutcome<bool> outcome) { opened = outcome.value(); });
  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().channel, kUrlLauncherChannel);
  EXPECT_EQ(messenger.sent.front().call().argument, CodecValue(std::string("file:///data/x")));
  // The callback gets its value from this reply, so the variable is checked only afterwards.
  messenger.reply(MethodResponse::success(CodecValue(true)));
  EXPECT_EQ(opened, true);
}

}  // namespace
}  // namespace lumenar
