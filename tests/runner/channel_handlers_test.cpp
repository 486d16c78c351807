// The program's channel handlers, without a display.

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <functional>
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
  // Only a null pointer, meaning there is no setting, selects the default layout.
  EXPECT_EQ(gtkDecorationLayoutOrDefault(nullptr), ":minimize,maximize,close");
  EXPECT_EQ(gtkDecorationLayoutOrDefault("close,minimize,maximize:"), "close,minimize,maximize:");
  // An empty setting is a value, passed on as it is.
  EXPECT_EQ(gtkDecorationLayoutOrDefault(""), "");

  // The handler gets the layout through a function, so the test can supply one without a display
  // or real settings. An unneeded argument to getLayout is ignored, but method names must match
  // exactly, including their case.
  auto current = [] { return std::string("menu:close"); };
  EXPECT_EQ(handleGtkDecorationLayoutCall({"getLayout", {}}, current), MethodResponse::success("menu:close"));
  EXPECT_EQ(handleGtkDecorationLayoutCall({"getLayout", std::int32_t{1}}, current),
            MethodResponse::success("menu:close"));
  EXPECT_EQ(handleGtkDecorationLayoutCall({"GetLayout", {}}, current), MethodResponse::notImplemented());
  EXPECT_EQ(handleGtkDecorationLayoutCall({"setLayout", "x"}, current), MethodResponse::notImplemented());
}

TEST(GtkDecorationLayoutChannel, SubscribingAlwaysSucceeds) {
  // Both replies are plain acknowledgements. The handler takes nothing but the call, so it has no
  // subscriber state that could make a listen or cancel fail.
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"listen", {}}), MethodResponse::success());
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"cancel", {}}), MethodResponse::success());
  EXPECT_EQ(handleGtkDecorationLayoutEventsCall({"pause", {}}), MethodResponse::notImplemented());
}

TEST(WindowIconChannel, SetsTheIconFromAStringPathOnly) {
  std::vector<std::string> set;
  auto setIcon = [&](const std::string& path) { set.push_back(path); };
  EXPECT_EQ(handleWindowIconCall({"setIcon", "/data/cache/app-icon-h030.png"}, setIcon), MethodResponse::success());
  // An argument that is not a string is answered with success but never reaches setIcon, which is
  // why the list below holds one path after three accepted calls. Only an unknown method name is
  // reported back.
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
  // Copied into a string because the pointer from g_getenv may not stay valid once the environment
  // is changed. An unset variable is kept apart from an empty one.
  const std::optional<std::string> before = startup ? std::optional<std::string>(startup) : std::nullopt;
  g_setenv("LANGUAGE", "fr", TRUE);
  // A second variable, also changed after startup, shows that the environment is otherwise the
  // current one and that LANGUAGE alone goes back to its startup value.
  g_setenv("LUMENAR_PROBE", "kept", TRUE);
  // The array belongs to the caller and is released with g_strfreev. The language pointer read
  // from it points into it, so it must not be used after that.
  gchar** environment = desktopLaunchEnvironment();
  const char* language = g_environ_getenv(environment, "LANGUAGE");
  EXPECT_EQ(language ? std::optional<std::string>(language) : std::nullopt, before);
  EXPECT_STREQ(g_environ_getenv(environment, "LUMENAR_PROBE"), "kept");
  g_strfreev(environment);
  g_unsetenv("LUMENAR_PROBE");
  // The environment is shared by all tests in the process, so an unset LANGUAGE has to be removed
  // again and not left as an empty value.
  if (before) {
    g_setenv("LANGUAGE", before->c_str(), TRUE);
  } else {
    g_unsetenv("LANGUAGE");
  }
}

TEST(UrlLauncher, AnswersWithTheLaunchOutcomeAndNeverLaunchesARefusedAddress) {
  std::vector<std::string> launched;
  std::vector<std::function<void(bool)>> running;
  // Stands in for the desktop: it notes the address and parks the completion callback, so the test
  // decides when each launch ends and with which result.
  auto launch = [&](const std::string& url, std::function<void(bool)> done) {
    launched.push_back(url);
    running.push_back(std::move(done));
  };
  std::vector<MethodResponse> answers;
  auto call = [&](const MethodCall& c) {
    handleUrlLauncherCall(c, launch, [&](MethodResponse response) { answers.push_back(std::move(response)); });
  };
  call({"launch", "https://ok.example/"});
  call({"launch", "https://fails.example/"});
  // Nothing is answered before the launches end; then each gets its outcome.
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(running.size(), 2u);
  // The second launch ends first. The answers are therefore false and then true, which shows that
  // each completion answers its own call and not simply the oldest one waiting.
  running[1](false);
  running[0](true);
  EXPECT_EQ(answers, (std::vector<MethodResponse>{MethodResponse::success(false), MethodResponse::success(true)}));
  answers.clear();
  // A refused address, an argument of the wrong type and an unknown method are answered at once,
  // without waiting for a completion. The launched list still holding two addresses proves that
  // none of them got to the launcher.
  call({"launch", "javascript:x"});
  call({"launch", std::int32_t{1}});
  call({"canLaunch", "https://ok.example/"});
  EXPECT_EQ(answers, (std::vector<MethodResponse>{
                         MethodResponse::error("unsupported_url",
                                               "Only http, https, mailto and file addresses can be opened."),
                         MethodResponse::error("bad_arguments", "launch takes the address as a string"),
                         MethodResponse::notImplemented()}));
  EXPECT_EQ(launched, (std::vector<std::string>{"https://ok.example/", "https://fails.example/"}));
}

// Without a default handler (no desktop knows this scheme) the open command
// runs, and its exit status, taken by a child watch while the loop runs, is
// the answer. The fake command on PATH records its arguments.
TEST(UrlLauncher, TheOpenCommandsExitStatusIsTheAnswer) {
  gchar* folder = g_dir_make_tmp("lumenar-open-XXXXXX", nullptr);
  ASSERT_NE(folder, nullptr);
  const std::string dir(folder);
  g_free(folder);
  const std::string script = dir + "/xdg-open";
  // The script writes each argument on a line of its own and exits with the number found in the
  // status file. The quoted "$@" keeps an argument containing spaces in one piece, so the recorded
  // file shows exactly how the command was called.
  const std::string body = "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"" + dir + "/args\"\nexit $(cat \"" + dir + "/status\")\n";
  ASSERT_TRUE(g_file_set_contents(script.c_str(), body.c_str(), -1, nullptr));
  ASSERT_EQ(g_chmod(script.c_str(), 0755), 0);
  const std::string path = g_getenv("PATH") ? g_getenv("PATH") : "/usr/bin:/bin";
  // The folder goes in front so that the fake command is found before an installed one. The old
  // value stays behind it because the script itself needs cat.
  g_setenv("PATH", (dir + ":" + path).c_str(), TRUE);
  // The space, the semicolon and the $(x) would be split or expanded if the address passed through
  // a shell. It has to arrive as one unchanged argument, which is what the comparison with the
  // args file checks.
  const std::string url = "lumenar-no-handler://example.org/a b;$(x)";
  // Exit status 1 must give false and 0 must give true. The failing status goes first, so the
  // later success cannot be a leftover from an earlier run.
  for (const auto& [status, expected] : std::vector<std::pair<std::string, bool>>{{"1", false}, {"0", true}}) {
    ASSERT_TRUE(g_file_set_contents((dir + "/status").c_str(), status.c_str(), -1, nullptr));
    std::optional<bool> answer;
    launchUrlWithDesktop(url, [&](bool opened) { answer = opened; });
    EXPECT_FALSE(answer.has_value()) << "answered before the command ended";
    // The child watch is dispatched only while the main context is iterated, so the loop keeps
    // turning it until the answer is there. The limit of 20 seconds is checked between iterations.
    const gint64 until = g_get_monotonic_time() + 20 * G_TIME_SPAN_SECOND;
    while (!answer && g_get_monotonic_time() < until) g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(answer, expected) << "exit status " << status;
    gchar* args = nullptr;
    ASSERT_TRUE(g_file_get_contents((dir + "/args").c_str(), &args, nullptr, nullptr));
    EXPECT_EQ(std::string(args), url + "\n");
    g_free(args);
  }
  g_setenv("PATH", path.c_str(), TRUE);
  // g_rmdir removes only an empty folder, so the script and the two files it works with have to go
  // first.
  for (const char* name : {"/xdg-open", "/status", "/args"}) g_remove((dir + name).c_str());
  g_rmdir(dir.c_str());
}

TEST(ScreenInfo, AnswersTheWorkAreaOrNull) {
  // A work area below a top panel: it starts at 27 and is 1053 high, so it ends at 1080. The
  // non-zero start shows that the position is passed on along with the size.
  auto area = []() -> std::optional<Rect> { return Rect{0, 27, 1920, 1053}; };
  auto none = []() -> std::optional<Rect> { return std::nullopt; };
  EXPECT_EQ(handleScreenInfoCall({"getPrimaryDisplay", {}}, area),
            MethodResponse::success(CodecMap{{"visibleX", 0.0},
                                             {"visibleY", 27.0},
                                             {"visibleWidth", 1920.0},
                                             {"visibleHeight", 1053.0}}));
  // No work area is a success with a null value and not an error; ScreenInfoClient turns that
  // reply into an empty display.
  EXPECT_EQ(handleScreenInfoCall({"getPrimaryDisplay", {}}, none), MethodResponse::success());
  EXPECT_EQ(handleScreenInfoCall({"getAllDisplays", {}}, area), MethodResponse::notImplemented());
}

TEST(TitleBar, HeaderBarUnlessAnX11WindowManagerOtherThanGnomeShell) {
  EXPECT_TRUE(useHeaderBar(false, nullptr)) << "Wayland and other backends";
  // On X11 the window manager's name decides, and a missing or unknown name counts as not being
  // GNOME Shell. Off X11 the header bar is used even without a name.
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
  // The folder must be absolute and have no slash at its end, because forBundle appends parts such
  // as "/lib/libapp.so" directly to the folder it is given.
  EXPECT_EQ(dir->front(), '/');
  EXPECT_NE(dir->back(), '/');
}

TEST(AppLibrary, ExplainsAMissingLibraryOrEntryPoint) {
  AppLibrary missing = loadAppLibrary("/nonexistent/lib/libapp.so");
  EXPECT_EQ(missing.entry, nullptr);
  // A match at position 0 makes this a prefix check. What follows the colon is the dynamic
  // loader's own explanation, whose wording differs between systems.
  EXPECT_EQ(missing.error.rfind("Cannot load the application library /nonexistent/lib/libapp.so: ", 0), 0u)
      << missing.error;

  // The C library can be loaded but does not export the entry point, so this reaches the second
  // failure: loading works, the symbol lookup does not, and the error names both the library and
  // the symbol.
  AppLibrary noEntry = loadAppLibrary("libc.so.6");
  EXPECT_EQ(noEntry.entry, nullptr);
  EXPECT_EQ(noEntry.error, "The application library libc.so.6 has no entry point lumenar_app_main_v1");
}

}  // namespace
}  // namespace lumenar
