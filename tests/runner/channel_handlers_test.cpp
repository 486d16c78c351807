// The program's channel handlers, without a display.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "embedding/app_library.h"
#include "embedding/embedding_project.h"
#include "gtk_decoration_layout.h"
#include "lumenar_application.h"
#include "plugins/screen_info_plugin.h"
#include "plugins/url_launcher_plugin.h"
#include "window_icon.h"

namespace lumenar {
namespace {

TEST(GtkDecorationLayoutChannel, AnswersTheSettingOrTheDefault) {
  EXPECT_EQ(gtkDecorationLayoutOrDefault(nullptr), ":minimize,maximize,close");
  EXPECT_EQ(gtkDecorationLayoutOrDefault("close,minimize,maximize:"), "close,minimize,maximize:");
  // An empty setting is a value, passed on as it is.
  EXPECT_EQ(gtkDecorationLayoutOrDefault(""), "");

  auto current = [] { return std::string("menu:close"); };
  EXPECT_EQ(handleGtkDecorationLayoutCall({"getLayout", {}}, current), MethodResponse::success("menu:close"));
  EXPECT_EQ(handleGtkDecorationLayoutCall({"getLayout", std::int32_t{1}}, current),
            MethodResponse::success("menu:close"));
  EXPECT_EQ(handleGtkDecorationLayoutCall({"GetLayout", {}}, current), MethodResponse::notImplemented());
  EXPECT_EQ(handleGtkDecorationLayoutCall({"setLayout", "x"}, current), MethodResponse::notImplemented());
}

TEST(GtkDecorationLayoutChannel, SubscribingAlwaysSucceeds) {
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"listen", {}}), MethodResponse::success());
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"cancel", {}}), MethodResponse::success());
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"pause", {}}), MethodResponse::notImplemented());
}

TEST(WindowIconChannel, SetsTheIconFromAStringPathOnly) {
  std::vector<std::string> set;
  auto setIcon = [&](const std::string& path) { set.push_back(path); };
  EXPECT_EQ(handleWindowIconCall({"setIcon", "/data/cache/app-icon-h030.png"}, setIcon), MethodResponse::success());
  EXPECT_EQ(handleWindowIconCall({"setIcon", std::int32_t{5}}, setIcon), MethodResponse::success());
  EXPECT_EQ(handleWindowIconCall({"setIcon", {}}, setIcon), MethodResponse::success());
  EXPECT_EQ(handleWindowIconCall({"SetIcon", "/x.png"}, setIcon), MethodResponse::notImplemented());
  EXPECT_EQ(set, std::vector<std::string>{"/data/cache/app-icon-h030.png"});
}

TEST(UrlLauncher, OpensOnlyWebMailAndFileAddresses) {
  struct Case {
    const char* url;
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"https://lumenar.example/en/docs", std::nullopt},
      {"http://localhost:8080/", std::nullopt},
      {"HTTPS://EXAMPLE.ORG", std::nullopt},
      {"mailto:someone@example.org?subject=Hi", std::nullopt},
      {"file:///home/me/Lumenar%20data", std::nullopt},
      {"file://localhost/etc", std::nullopt},
      {"", "The address is empty."},
      {"https://example.org/a b", "The address contains spaces or control characters."},
      {"https://example.org/\n", "The address contains spaces or control characters."},
      {"/home/me/file", "The address has no scheme."},
      {"-e https://x", "The address contains spaces or control characters."},
      {"--help", "The address has no scheme."},
      {"1http://x", "The address has no scheme."},
      {"javascript:alert(1)", "Only http, https, mailto and file addresses can be opened."},
      {"ftp://example.org", "Only http, https, mailto and file addresses can be opened."},
      {"smb://server/share", "Only http, https, mailto and file addresses can be opened."},
      {"mailto:", "The mail address is empty."},
      {"https:example.org", "The address must start with https://."},
      {"file:/etc/passwd", "The address must start with file://."},
      {"https:///path", "The address has no host."},
      {"http://?q", "The address has no host."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(refuseUrl(c.url), c.refusal);
  }
}

// The library may point LANGUAGE at the interface language; what it starts
// keeps the desktop's. The test process has not changed LANGUAGE before this.
TEST(UrlLauncher, StartedHandlersKeepTheStartupLanguage) {
  const char* startup = g_getenv("LANGUAGE");
  const std::optional<std::string> before = startup ? std::optional<std::string>(startup) : std::nullopt;
  g_setenv("LANGUAGE", "fr", TRUE);
  g_setenv("LUMENAR_PROBE", "kept", TRUE);
  gchar** environment = desktopLaunchEnvironment();
  const char* language = g_environ_getenv(environment, "LANGUAGE");
  EXPECT_EQ(language ? std::optional<std::string>(language) : std::nullopt, before);
  EXPECT_STREQ(g_environ_getenv(environment, "LUMENAR_PROBE"), "kept");
  g_strfreev(environment);
  g_unsetenv("LUMENAR_PROBE");
  if (before) {
    g_setenv("LANGUAGE", before->c_str(), TRUE);
  } else {
    g_unsetenv("LANGUAGE");
  }
}

TEST(UrlLauncher, RefusedAddressesNeverReachTheLauncher) {
  std::vector<std::string> launched;
  auto launch = [&](const std::string& url) {
    launched.push_back(url);
    return url != "https://fails.example/";
  };
  EXPECT_EQ(handleUrlLauncherCall({"launch", "https://ok.example/"}, launch), MethodResponse::success(true));
  EXPECT_EQ(handleUrlLauncherCall({"launch", "https://fails.example/"}, launch), MethodResponse::success(false));
  EXPECT_EQ(handleUrlLauncherCall({"launch", "javascript:x"}, launch),
            MethodResponse::error("unsupported_url", "Only http, https, mailto and file addresses can be opened."));
  EXPECT_EQ(handleUrlLauncherCall({"launch", std::int32_t{1}}, launch),
            MethodResponse::error("bad_arguments", "launch takes the address as a string"));
  EXPECT_EQ(handleUrlLauncherCall({"canLaunch", "https://ok.example/"}, launch), MethodResponse::notImplemented());
  EXPECT_EQ(launched, (std::vector<std::string>{"https://ok.example/", "https://fails.example/"}));
}

TEST(ScreenInfo, AnswersTheWorkAreaOrNull) {
  auto area = []() -> std::optional<WindowRect> { return WindowRect{0, 27, 1920, 1053}; };
  auto none = []() -> std::optional<WindowRect> { return std::nullopt; };
  EXPECT_EQ(handleScreenInfoCall({"getPrimaryDisplay", {}}, area),
            MethodResponse::success(CodecMap{{"visibleX", 0.0},
                                             {"visibleY", 27.0},
                                             {"visibleWidth", 1920.0},
                                             {"visibleHeight", 1053.0}}));
  EXPECT_EQ(handleScreenInfoCall({"getPrimaryDisplay", {}}, none), MethodResponse::success());
  EXPECT_EQ(handleScreenInfoCall({"getAllDisplays", {}}, area), MethodResponse::notImplemented());
}

TEST(TitleBar, HeaderBarUnlessAnX11WindowManagerOtherThanGnomeShell) {
  EXPECT_TRUE(useHeaderBar(false, nullptr)) << "Wayland and other backends";
  EXPECT_TRUE(useHeaderBar(true, "GNOME Shell"));
  EXPECT_FALSE(useHeaderBar(true, "Xfwm4"));
  EXPECT_FALSE(useHeaderBar(true, "unknown"));
  EXPECT_FALSE(useHeaderBar(true, "GNOME shell")) << "the name is compared exactly";
  EXPECT_FALSE(useHeaderBar(true, nullptr));
}

TEST(EmbeddingProject, FindsTheLibraryAndAssetsBesideTheExecutable) {
  EmbeddingProject project = EmbeddingProject::forBundle("/opt/lumenar", {"a", "b"});
  EXPECT_EQ(project.libraryPath, "/opt/lumenar/lib/libapp.so");
  EXPECT_EQ(project.dataDir, "/opt/lumenar/data");
  EXPECT_EQ(project.arguments, (std::vector<std::string>{"a", "b"}));
  // This test's own executable.
  std::optional<std::string> dir = executableDir();
  ASSERT_TRUE(dir);
  EXPECT_EQ(dir->front(), '/');
  EXPECT_NE(dir->back(), '/');
}

TEST(AppLibrary, ExplainsAMissingLibraryOrEntryPoint) {
  AppLibrary missing = loadAppLibrary("/nonexistent/lib/libapp.so");
  EXPECT_EQ(missing.entry, nullptr);
  EXPECT_EQ(missing.error.rfind("Cannot load the application library /nonexistent/lib/libapp.so: ", 0), 0u)
      << missing.error;

  AppLibrary noEntry = loadAppLibrary("libc.so.6");
  EXPECT_EQ(noEntry.entry, nullptr);
  EXPECT_EQ(noEntry.error, "The application library libc.so.6 has no entry point lumenar_app_main_v1");
}

}  // namespace
}  // namespace lumenar
