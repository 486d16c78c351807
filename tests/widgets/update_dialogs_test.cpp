// The update check as a person meets it: the start-up listener around a
// workspace, the consent question, the dialog of a newer version and its
// "Visit download page", in a real window over a container with the
// preferences in a fresh folder, a manifest client that counts its requests
// and a stand-in for the desktop's open command.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/state/container.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "features/app_shell/fake_window.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "core/paths/app_assets_folder_provider.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/screens/about_dialog.h"
#include "features/app_update/widgets/app_update_startup_listener.h"
#include "features/app_update/widgets/open_url_in_browser.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/repositories/prefs_keys.h"
#include "support/temp_folder.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;

// The manifest, as the download server would give it; counts the requests.
class CountingReleaseClient : public LatestReleaseClient {
 public:
  // The task is finished when handed back, so a check ends within the turns that the test pumps
  // and never touches the network.
  Task<LatestRelease> fetchLatestRelease() override {
    ++requests;
    return readyTask(LatestRelease{"1.2.0", std::string("https://download.example.org/lumenar"), {}});
  }
  int requests = 0;
};

// The clock is fixed here and the saved times are written relative to it: eight days earlier is
// 1'699'308'800'000.
constexpr std::int64_t kNowMs = 1'700'000'000'000;
// 86'400'000. The 64-bit type matters once days are multiplied: 25 of them already pass the
// largest 32-bit signed value.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// A test calls open() for the preferences and the container, then showListener() for the window,
// and then works through click() and settleUntil(). Results are read back from prefs,
// manifest->requests and the open command's log.
class UpdateDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Once GTK is up: made before, it would find no screen to style.
    stylesheet.emplace();
    stylesheet->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    // The open command: records its arguments, one a line, and exits 1.
    folder.write("open-command", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> \"$0.log\"\nexit 1\n");
    ::chmod(folder.path("open-command").c_str(), 0755);
  }
  void TearDown() override {
    // The listener was built with a reference to the container, so the window that holds it has to
    // go first.
    shown.reset();
    container.reset();
  }

  // An empty string writes no settings file, which is how a first start looks. The reference
  // returned is good until the next open(), which replaces the container; a window still up from
  // before must be reset first.
  Container& open(const std::string& settingsJson) {
    if (!settingsJson.empty()) folder.write("conf/settings.json", settingsJson);
    prefs = JsonPrefsStore::open(folder.path("conf/settings.json"));
    // The update check service is the real one over the counting client, so the rules on consent
    // and on the week run as in the program. The container borrows the loop, the window manager
    // and the launcher by address or reference and shares prefs with the test, which therefore
    // reads the very store the listener wrote to.
    container = std::make_unique<Container>(
        loop, std::vector<Override>{
                  overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(prefs)),
                  overrideWith(windowManagerClientProvider, &window.windowManager),
                  overrideWith(urlLauncherClientProvider, &launcher),
                  overrideWith(updateCheckServiceProvider, std::make_shared<UpdateCheckService>(manifest)),
                  overrideWith(appUpdateClockProvider,
                               UpdateCheckNow([] { return UpdateCheckMoment(std::chrono::milliseconds(kNowMs)); })),
                  overrideWith(desktopOpenCommandProvider, folder.path("open-command")),
                  overrideWith(appAssetsFolderProvider, std::string(LUMENAR_SOURCE_ASSETS_FOLDER)),
              });
    return *container;
  }

  // The listener around a stand-in workspace, in a window's layer stack.
  void showListener() {
    auto* workspace = Gtk::make_managed<Gtk::Box>();
    workspace->set_name("workspace");
    auto* listener = Gtk::make_managed<AppUpdateStartupListener>(*container, *workspace);
    shown = std::make_unique<testing::TestWindow>(*Gtk::make_managed<LayerStack>(*listener), 1000, 700);
    shown->show(turn());
    shown->activate();
    settle();
  }

  // One round of the program's own work: drain() runs what is queued on the loop, then answerAll()
  // answers what that work asked of the fake window. Code waiting for such an answer goes on in a
  // later round, so the harness is given this function to repeat.
  std::function<void()> turn() {
    return [this] {
      loop.drain();
      window.answerAll();
    };
  }
  // The frame between the two pumps gives new widgets their layout, and the second pump takes up
  // work which that frame set off. Without a window only the pumping is done.
  void settle() {
    testing::pumpPending(turn());
    if (shown) shown->nextFrame(turn());
    testing::pumpPending(turn());
  }
  // For results that settle() can't promise, such as the end of a child process. Callers assert
  // the answer, since the lines after it look up widgets that must exist by then.
  bool settleUntil(const std::function<bool()>& done) { return testing::pumpUntil(done, turn()); }
  // False without a window, for a name not found, and for a widget that exists but isn't shown in
  // the tree, so a test may ask before a dialog was ever built.
  bool shows(const std::string& name) {
    Gtk::Widget* widget = shown ? testing::findByName(shown->content(), name) : nullptr;
    return widget && testing::shownInTree(*widget);
  }
  std::string textOf(const std::string& name) { return find<Gtk::Label>(*shown, name).get_text(); }
  // Goes through the pointer at the widget's place in the window instead of emitting a signal, so
  // the button has to be reachable there. Needs showListener() first.
  void click(const std::string& name) {
    testing::Pointer(*shown).click(find(*shown, name));
    settle();
  }
  // Empty if the command never ran, as the file can't be opened then. Each argument ends in a line
  // break, so even an empty argument would leave a trace.
  std::string openCommandLog() {
    std::ifstream in(folder.path("open-command.log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder folder;
  std::optional<AppThemeStylesheet> stylesheet;
  testing::FakeWindow window;
  // Takes the messenger of the window, which must therefore be declared above it.
  UrlLauncherClient launcher{window.messenger};
  ManualEventLoop loop;
  std::shared_ptr<JsonPrefsStore> prefs;
  std::shared_ptr<CountingReleaseClient> manifest = std::make_shared<CountingReleaseClient>();
  // Declared below all that it borrows, so that it is destroyed before them even without
  // TearDown().
  std::unique_ptr<Container> container;
  std::unique_ptr<testing::TestWindow> shown;
};

TEST_F(UpdateDialogsTest, TheFirstStartOnlyRecordsItselfWithoutARequestOrADialog) {
  open("");
  showListener();
  // A dialog's absence proves little right after the start, so late work gets another round.
  settle();

  EXPECT_EQ(manifest->requests, 0);
  EXPECT_FALSE(shows("update-consent"));
  EXPECT_FALSE(shows("update-available"));
  // The time is saved although nothing was requested: it starts the week after which consent is
  // asked.
  EXPECT_EQ(prefs->getInt(kPrefsAppUpdateLastCheckSuccessMs.key), kNowMs);
  // No value means not asked yet, which is distinct from the "disabled" that a no leaves.
  EXPECT_EQ(prefs->getString(kPrefsAppUpdateCheckConsent.key), std::nullopt);
}

TEST_F(UpdateDialogsTest, AWeekLaterTheConsentIsAskedAndOnlyItsButtonsCloseIt) {
  // Eight days is past the week, and no consent is saved, so the question is due instead of a
  // check.
  open(R"({"appUpdate.lastCheckSuccessMs": )" + std::to_string(kNowMs - 8 * kDayMs) + "}");
  showListener();
  ASSERT_TRUE(settleUntil([&] { return shows("update-consent"); }));
  EXPECT_EQ(manifest->requests, 0) << "nothing is sent before the answer";

  testing::Keyboard(*shown).tap(GDK_KEY_Escape);
  settle();
  EXPECT_TRUE(shows("update-consent")) << "Escape does not dismiss the consent question";

  click("update-consent-no");
  EXPECT_FALSE(shows("update-consent"));
  EXPECT_EQ(prefs->getString(kPrefsAppUpdateCheckConsent.key), "disabled");
  EXPECT_EQ(manifest->requests, 0);
  EXPECT_FALSE(shows("update-available"));
}

TEST_F(UpdateDialogsTest, AYesChecksAtOnceAndANewerVersionOpensItsDialog) {
  open(R"({"appUpdate.lastCheckSuccessMs": )" + std::to_string(kNowMs - 8 * kDayMs) + "}");
  showListener();
  ASSERT_TRUE(settleUntil([&] { return shows("update-consent"); }));

  click("update-consent-yes");
  ASSERT_TRUE(settleUntil([&] { return shows("update-available"); }));
  EXPECT_EQ(prefs->getString(kPrefsAppUpdateCheckConsent.key), "enabled");
  // Exactly one: the start itself sent nothing, and the yes sent a single request.
  EXPECT_EQ(manifest->requests, 1);
  EXPECT_EQ(textOf("update-available-text"), "A new version (1.2.0) is available.");
  EXPECT_TRUE(shows("visit-download-page"));
}

TEST_F(UpdateDialogsTest, AnOpenCommandThatFailsShowsTheFailureAboveTheUpdateDialog) {
  // Exactly seven days, the edge of the week: the check is due once the week is full, not only
  // after it. The saved consent skips the question.
  open(R"({"appUpdate.checkConsent": "enabled", "appUpdate.lastCheckSuccessMs": )" +
       std::to_string(kNowMs - 7 * kDayMs) + "}");
  showListener();
  ASSERT_TRUE(settleUntil([&] { return shows("update-available"); }));
  EXPECT_EQ(manifest->requests, 1) << "the weekly check was due";

  // The fake program's launcher gives no answer that opens anything, so the
  // open command runs; it exits 1.
  click("visit-download-page");
  ASSERT_TRUE(settleUntil([&] { return shows("update-failed"); }));
  EXPECT_EQ(textOf("update-failed-text"), "Could not check for updates: Could not open the download link.");
  EXPECT_TRUE(shows("update-available")) << "the update dialog stays open below";
  EXPECT_EQ(openCommandLog(), "https://download.example.org/lumenar\n") << "the address is its one argument";
}

// Runs without a window, since openUrlInBrowser() needs only the container and settleUntil() pumps
// without one.
TEST_F(UpdateDialogsTest, OnlyAbsoluteWebAddressesReachTheOpenCommand) {
  open("");
  struct Case {
    std::string text;
    bool handedOn;
  };
  // The refused ones include a text that a command would read as an option, a scheme with no host
  // and a host with no scheme. The last case shows that a query is no obstacle.
  const std::vector<Case> cases = {
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"download.example.org/page", false},
      {"", false},
      {"https://download.example.org/page?x=1", true},
  };
  for (const Case& c : cases) {
    std::optional<bool> answer;
    // The command appends, so a log left by an earlier case would count for this one.
    std::remove(folder.path("open-command.log").c_str());
    openUrlInBrowser(*container, c.text, [&answer](bool opened) { answer = opened; });
    ASSERT_TRUE(settleUntil([&] { return answer.has_value(); })) << c.text;
    // The command exits 1, so even an address handed on answers false.
    EXPECT_FALSE(*answer) << c.text;
    // Refused and failed addresses both answer false, so only the log tells them apart.
    EXPECT_EQ(!openCommandLog().empty(), c.handedOn) << c.text;
  }
}

// The About box's logo takes the seed colour of the chosen theme: a preset's
// and a custom accent's own, not the prepared icon of the nearest hue (hue
// 210 for this blue of hue 201).
TEST_F(UpdateDialogsTest, TheAboutBoxLogoIsTintedWithTheThemesSeedColour) {
  struct Case {
    std::string settings;
    testing::Rgb seed;
  };
  // The custom seed is a decimal ARGB value: 4280192200 is 0xFF1E8CC8, opaque and then 1E, 8C, C8
  // as expected beside it.
  const std::vector<Case> cases = {
      {R"("theme.preset": "spring")", {0x1F, 0x7A, 0x56}},
      {R"("theme.preset": "ink")", {0x3E, 0x3B, 0x96}},
      {R"("theme.preset": "custom", "theme.customSeed": 4280192200, "theme.customSeedHue": 201)", {0x1E, 0x8C, 0xC8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // The old window goes before open() replaces the container its listener refers to.
    shown.reset();
    // With consent refused, no update dialog can come up over the About box.
    open(R"({"appUpdate.checkConsent": "disabled", )" + c.settings + "}");
    showListener();
    AboutDialog::show(find(*shown, "workspace"), *container);
    ASSERT_TRUE(settleUntil([&] { return shows("about-logo"); }));
    // One more frame, so that the logo has its size and is drawn before both are read.
    settle();
    Gtk::Widget& logo = find(*shown, "about-logo");
    EXPECT_EQ(logo.get_allocated_width(), 72);
    EXPECT_EQ(logo.get_allocated_height(), 72);
    EXPECT_EQ(testing::coloursOf(logo).front().first, c.seed);
  }
}

}  // namespace
}  // namespace lumenar
