// The modules page over a data folder with one installed edition and a
// catalog served by a stand-in HTTPS client: the rows and their buttons, the
// table from 560 pixels and the stacked list below, and an install from the
// page's button.

#include <atkmm/object.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/modules/https/https_client_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/container.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "core/modules/module_test_support.h"
#include "features/modules/providers/modules_provider.h"
#include "features/modules/screens/modules_screen.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;

const std::string kIndex = "https://modules.test/modules/index.json";
// Ends in a slash because file names are appended to it directly.
const std::string kBase = "https://modules.test/modules/";

// Builds a container whose paths, settings, HTTPS client and catalog client are replaced by ones
// under the test's control. Tests call showPage and then wait with settleUntil, which drains the
// manual loop between checks.
class ModulesScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Once GTK is up: made before, it would find no screen to style.
    stylesheet.emplace();
    stylesheet->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    // This edition is on disk but not in the catalog, which makes it the local-only one.
    data.write("bibles/aaa.ormax", test::bibleDocument("aaa", "en", "1", "Local Edition"));
    const std::string packed = test::gzipBytes(test::bibleDocument("fr.new", "fr", "2", "Nouvelle"));
    http->respond(kBase + "fr.new.ormax.gz", 200, packed);
    // The entry is made from the same packed bytes that are served above, so the catalog describes
    // exactly what the download returns.
    nlohmann::json entry = test::catalogEntryJson("bible:fr.new", "fr.new.ormax", "fr.new.ormax.gz", packed, "2");
    entry["name"] = "Nouvelle";
    http->respond(kIndex, 200, nlohmann::json{{"schema", 2}, {"modules", {entry}}}.dump(), "application/json");
    // The settings live in the temporary folder, so a language change in a test does not touch the
    // user's own.
    prefs = JsonPrefsStore::open(data.path("conf/settings.json"));
    container = std::make_unique<Container>(
        loop, std::vector<Override>{
                  overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(data.path())),
                  overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(prefs)),
                  overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)),
                  overrideWith(moduleCatalogClientProvider, std::shared_ptr<ModuleCatalogClient>(
                                                                std::make_shared<HttpModuleCatalogClient>(loop, http, kIndex))),
                  overrideWith(moduleInstallSettingsProvider, ModuleInstallSettings{kBase, {}}),
                  overrideWith(moduleDebugLogProvider, ModuleDebugLog([this](const std::string& line) {
                                 // Kept so that a failed install can print what was logged.
                                 debugLines.push_back(line);
                               })),
              });
  }
  // The page holds a reference to the container, so its window must go first.
  void TearDown() override {
    shown.reset();
    container.reset();
  }

  // Waits only for the edition on disk, under its row name in either layout. The catalog's row can
  // come later, and tests that need it wait for it themselves. It returns void because the ASSERT
  // macros require that.
  void showPage(int width) {
    auto* page = Gtk::make_managed<ModulesScreen>(*container, true);
    shown = std::make_unique<testing::TestWindow>(*Gtk::make_managed<LayerStack>(*page), width, 700);
    shown->show(turn());
    ASSERT_TRUE(settleUntil([&] { return testing::findByName(shown->content(), "module-row-bible:aaa") != nullptr ||
                                         shows("module-stacked-row-bible:aaa"); }));
  }
  // Work queued on the manual loop moves on only when drained, so each wait is given this to run
  // alongside GTK's events.
  std::function<void()> turn() {
    return [this] { loop.drain(); };
  }
  bool settleUntil(const std::function<bool()>& done) { return testing::pumpUntil(done, turn()); }
  // Being found is not enough: the page of a stack that is not showing is still in the tree but is
  // not mapped.
  bool shows(const std::string& name) {
    Gtk::Widget* widget = shown ? testing::findByName(shown->content(), name) : nullptr;
    return widget && testing::shownInTree(*widget) && widget->get_mapped();
  }
  std::string tooltipOf(const std::string& name) {
    return find<Gtk::Button>(*shown, name).get_tooltip_text();
  }
  // Finds the stack through the table, which works whichever layout is showing. The table must be
  // a direct child of the stack, or the cast gives null.
  Gtk::Stack& layouts() {
    return *dynamic_cast<Gtk::Stack*>(find(*shown, "modules-table").get_parent());
  }

  // Declared first, so the folder outlasts everything below that was given a path in it.
  TempFolder data;
  std::optional<AppThemeStylesheet> stylesheet;
  // Must stay above http, whose initializer takes a reference to it.
  ManualEventLoop loop;
  std::shared_ptr<test::FakeHttpsClient> http = std::make_shared<test::FakeHttpsClient>(loop);
  std::shared_ptr<JsonPrefsStore> prefs;
  std::vector<std::string> debugLines;
  std::unique_ptr<Container> container;
  std::unique_ptr<testing::TestWindow> shown;
};

TEST_F(ModulesScreenTest, RowsFromTheCatalogAndTheDiskCarryTheirActions) {
  showPage(1000);
  ASSERT_TRUE(settleUntil([&] { return testing::findByName(shown->content(), "module-action-bible:fr.new"); }));
  // Listed in the catalog but not on disk, so the button offers an install.
  EXPECT_EQ(tooltipOf("module-action-bible:fr.new"), "Install");
  // On disk only, so the one action is removal, and its wording says that the catalog does not
  // have this edition.
  EXPECT_EQ(tooltipOf("module-action-bible:aaa"), "Remove local-only module");
  EXPECT_FALSE(testing::findLabels(shown->content(), "Nouvelle").empty());
  EXPECT_FALSE(testing::findLabels(shown->content(), "Local Edition").empty());
}

TEST_F(ModulesScreenTest, TheOpenPageFollowsALanguageChangeInItsHeadersAndItsButtonsNames) {
  showPage(1000);
  ASSERT_TRUE(settleUntil([&] { return testing::findByName(shown->content(), "module-action-bible:fr.new"); }));
  // The page is not opened again: the new language has to reach the widgets already on screen.
  container->notifier(uiLocalePreferenceProvider).setPreference("fr");
  ASSERT_TRUE(settleUntil([&] { return !testing::findLabels(shown->content(), "Nom").empty(); }));
  // The old header must be gone as well, which rules out a second set of headers beside the first.
  EXPECT_TRUE(testing::findLabels(shown->content(), "Name").empty());
  // Looked up after the change, since the page may have replaced the button.
  Gtk::Button& install = find<Gtk::Button>(*shown, "module-action-bible:fr.new");
  EXPECT_EQ(install.get_tooltip_text(), "Installer");
  // An icon-only button is read by its tooltip's text.
  EXPECT_STREQ(atk_object_get_name(install.get_accessible()->gobj()), "Installer");
}

TEST_F(ModulesScreenTest, TheTableNeeds560PixelsAndNarrowerPagesStackTheRows) {
  struct Case {
    int width;
    const char* visible;
  };
  // 560 and 559 test both sides of the limit; 420 and 900 lie well to either side of it.
  for (const Case c : {Case{560, "modules-table"}, Case{559, "modules-stacked"}, Case{420, "modules-stacked"},
                       Case{900, "modules-table"}}) {
    // The old window goes before the next is made, so names are looked up in a single page. The
    // container stays the same for all widths.
    shown.reset();
    showPage(c.width);
    // The layout depends on the width the page is given, so the visible child is polled rather
    // than read once.
    ASSERT_TRUE(settleUntil([&] {
      Gtk::Widget* child = layouts().get_visible_child();
      return child && child->get_name() == c.visible;
    })) << c.width << " pixels";
  }
}

TEST_F(ModulesScreenTest, InstallingFromThePageWritesTheEditionAndOffersItsRemoval) {
  showPage(1000);
  ASSERT_TRUE(settleUntil([&] { return testing::findByName(shown->content(), "module-action-bible:fr.new"); }));
  testing::Pointer(*shown).click(find(*shown, "module-action-bible:fr.new"));
  ASSERT_TRUE(settleUntil([&] {
    // The button is found afresh on each check, because the page may rebuild its rows while
    // installing.
    Gtk::Widget* button = testing::findByName(shown->content(), "module-action-bible:fr.new");
    return button && button->get_tooltip_text() == "Remove";
  })) << ::testing::PrintToString(debugLines);
  // The file is stored under its unpacked name, without the .gz of the download.
  EXPECT_TRUE(data.exists("bibles/fr.new.ormax"));
  // The other row keeps its action. The new edition offers plain "Remove" because the catalog
  // lists it too.
  EXPECT_EQ(tooltipOf("module-action-bible:aaa"), "Remove local-only module");
}

}  // namespace
}  // namespace lumenar
