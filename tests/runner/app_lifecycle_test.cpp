// The lifecycle channel's decisions and the relaunched process's wait,
// without a display.

#include "app_lifecycle.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

TEST(AppLifecycleChannel, QuitsOnlyOnceTheNewProcessHasStarted) {
  int quits = 0;
  auto quit = [&quits] { ++quits; };
  EXPECT_EQ(handleAppLifecycleCall({"relaunch", {}}, [] { return std::optional<std::string>(); }, quit),
            MethodResponse::success());
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(handleAppLifecycleCall({"relaunch", {}}, [] { return std::optional<std::string>("no exec"); }, quit),
            MethodResponse::error("relaunch_failed", "no exec"));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(handleAppLifecycleCall({"restart", {}}, [] { return std::optional<std::string>(); }, quit),
            MethodResponse::notImplemented());
  EXPECT_EQ(quits, 1);
}

TEST(AppLifecycleChannel, AnOrdinaryStartDoesNotWait) {
  g_unsetenv(kRelaunchAfterPidVariable);
  relaunchWaitBeforeStart("org.lumenar.Test");
  // A value that names no process is cleared and not waited for.
  g_setenv(kRelaunchAfterPidVariable, "not a pid", TRUE);
  relaunchWaitBeforeStart("org.lumenar.Test");
  EXPECT_EQ(g_getenv(kRelaunchAfterPidVariable), nullptr);
}

}  // namespace
}  // namespace lumenar
