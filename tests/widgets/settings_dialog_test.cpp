// The settings dialog in a real window over a container made as start-up
// makes it, driven with pointer events: the rail, the General page's
// defaults and writes, the language, the theme and the data folder section.

#include <gtest/gtest.h>
#include <gdk/gdkkeysyms.h>
#include <atkmm/object.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths/lumenar_data_path_provider.h"
#include "core/widgets/layer_stack.h"
#include "features/settings/providers/data_folder_chooser_provider.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "core/theme/model/theme_spec.h"
#include "features/settings/repositories/data_folder_relocation.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/screens/settings_destinations.h"
#include "features/settings/screens/settings_dialog_opener.h"
#include "widgets/harness/input_events.h"
#include "widgets/shell_fixture.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findLabels;

// Runs the settings dialog against a real preferences store on disk and checks what the user sees,
// what the container reports and what is stored. A test calls settingsContainer() first, because
// open() dereferences container_, then open(), then looks widgets up by name or label below stack_
// and works them with click() or the keyboard. Those events go through the window in shown_, and
// store_ is the very object the container was given, so a test can compare both sides of one
// change. Lookups that must hand back a widget throw when there is none, which ends the test at
// that point.
class SettingsDialogTest : public testing::ShellWidgetTest {
 protected:
  // A container with a data root in the test folder, as start-up gives it.
  Container& settingsContainer(std::shared_ptr<DataFolderChooser> chooser = {}) {
    // The window goes before the container: its widgets were built over that container and must
    // not outlive it. After this, base_ and stack_ still hold their old addresses until open()
    // sets them anew.
    shown_.reset();
    container_.reset();
    // Kept in a member as well as given to the container, so that tests can read and remove keys
    // directly. The path lies under data, the same folder the data path override names, unlike the
    // conf/settings.json of the base fixture.
    store_ = JsonPrefsStore::open(folder_.path("data/conf/settings.json"));
    DataFolderPointerInfo info{folder_.path("data"), folder_.path("program"), false, std::nullopt};
    // The window overrides are plain pointers into window_, so that member has to outlive the
    // container. It does: TearDown() resets container_ while the fixture's members are still
    // alive. With no argument, chooser is an empty shared_ptr, and the tests that press the choose
    // button pass a real one.
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{
                   overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(store_)),
                   overrideWith(windowManagerClientProvider, &window_.windowManager),
                   overrideWith(gtkDecorationLayoutClientProvider, &window_.decorationLayout),
                   overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path("data"))),
                   overrideWith(dataFolderPointerInfoProvider, std::optional<DataFolderPointerInfo>(info)),
                   overrideWith(dataFolderChooserProvider, chooser)});
    return *container_;
  }

  // The dialog over an empty workspace, at a destination.
  void open(SettingsDestination destination = SettingsDestination::general) {
    // Both widgets are managed, so they are destroyed with the window that show() builds around
    // the stack. base_ is already inside the stack and in a window when openSettingsDialog()
    // receives it.
    base_ = Gtk::make_managed<Gtk::Box>();
    stack_ = Gtk::make_managed<LayerStack>(*base_);
    show(*stack_);
    openSettingsDialog(*base_, *container_, {}, destination);
    settle();
  }

  // Reads from disk at each call, past anything store_ holds in memory, so it shows what was
  // really written. A file that does not exist gives an empty string, not an error.
  std::string settingsFile() {
    std::ifstream in(folder_.path("data/conf/settings.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Starts from the text and climbs to the enclosing settings-radio-row, then reports the first
  // radio button found there. A label with the same text outside a radio row is passed over, since
  // its climb ends at the top of the tree.
  bool radioOn(const std::string& label) {
    for (Gtk::Label* text : findLabels(*stack_, label)) {
      for (Gtk::Widget* at = text; at; at = at->get_parent()) {
        if (at->get_name() != "settings-radio-row") continue;
        for (Gtk::Widget* child : testing::allWidgets(*at)) {
          if (auto* radio = dynamic_cast<Gtk::RadioButton*>(child)) return radio->get_active();
        }
      }
    }
    // A missing row is recorded as a failure here, so a test that expects false cannot pass merely
    // because the row is gone. The failure is not fatal and the test goes on.
    ADD_FAILURE() << "no radio row " << label;
    return false;
  }

  // The name belongs to a row or a control, and the cast picks the first widget of type W in it,
  // so a test can ask for the switch without knowing how the row is built. Without a match it
  // throws, as there is no reference to return.
  template <class W>
  W& inside(const std::string& name) {
    for (Gtk::Widget* child : testing::allWidgets(find<Gtk::Widget>(*stack_, name))) {
      if (auto* widget = dynamic_cast<W*>(child)) return *widget;
    }
    throw std::runtime_error("nothing of that kind in " + name);
  }

  // The radio row whose label reads text.
  Gtk::Widget& radioRow(const std::string& text) {
    // The same climb as in radioOn(), but a missing row throws, because the caller needs a widget
    // to click or to compare by address.
    for (Gtk::Label* label : findLabels(*stack_, text)) {
      for (Gtk::Widget* at = label; at; at = at->get_parent()) {
        if (at->get_name() == "settings-radio-row") return *at;
      }
    }
    throw std::runtime_error("no radio row " + text);
  }

  // Looks in two steps because the value label has the same name in several rows, such as
  // settings-match-mode and settings-word-match. The row's own name decides which one is read.
  std::string valueLabel(const std::string& row) {
    return find<Gtk::Label>(find<Gtk::Widget>(*stack_, row), "settings-menu-value").get_text();
  }

  // Scrolls the page so that the widget is in view, as a person would.
  void reveal(Gtk::Widget& widget) {
    // Moves the nearest scrolled window that has a child, then stops. A widget under no scrolled
    // window is left where it is, so click() can call this for any control.
    for (Gtk::Widget* at = widget.get_parent(); at; at = at->get_parent()) {
      auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(at);
      if (!scroller || !scroller->get_child()) continue;
      int x = 0;
      int y = 0;
      widget.translate_coordinates(*scroller->get_child(), 0, 0, x, y);
      // The adjustment clamps the value to its range: with an upper bound of 1200 and a page of
      // 600, a y of 900 scrolls to 600. A widget near the end of the page therefore need not reach
      // the top edge.
      scroller->get_vadjustment()->set_value(y);
      settle();
      return;
    }
  }

  // The pointer aims at a place in the window, so the widget has to be scrolled into view first.
  // The last settle() lets listeners and redrawing finish, so callers can check results on the
  // next line.
  void click(Gtk::Widget& widget) {
    reveal(widget);
    testing::Pointer(*shown_).click(widget);
    settle();
  }

  // unnamedControls of the whole dialog.
  std::vector<std::string> unnamedControls() {
    // The harness function must be named in full, as the bare name would find this method.
    // Starting at settings-shell leaves the workspace below the dialog out of the result.
    return testing::unnamedControls(find<Gtk::Widget>(*stack_, "settings-shell"));
  }

  // ATK may report no name at all. The null becomes an empty string, since a std::string must not
  // be built from a null pointer.
  std::string accessibleName(Gtk::Widget& widget) {
    const char* name = atk_object_get_name(widget.get_accessible()->gobj());
    return name ? name : "";
  }

  // Null when nothing in the window has the focus. Tests compare the address with a widget kept
  // from earlier.
  Gtk::Widget* focused() { return shown_->window().get_focus(); }

  std::shared_ptr<JsonPrefsStore> store_;
  // Owned by the window, not by the fixture: both pointers are good from open() until shown_ is
  // reset.
  Gtk::Box* base_ = nullptr;
  LayerStack* stack_ = nullptr;
};

// The folder is fresh and holds no settings file, so the values checked here are the defaults and
// not stored choices.
TEST_F(SettingsDialogTest, OpensAtGeneralWithTheRailInOrderAndTheDefaultValues) {
  settingsContainer();
  open();
  // Starts below zero so that a first tile at y = 0 still passes the strict comparison.
  int previousY = -1;
  for (SettingsDestination destination : kSettingsDestinations) {
    auto& tile = find<Gtk::Button>(*stack_, settingsRailTileName(destination));
    int x = 0;
    int y = 0;
    // Positions are taken relative to the stack, one common origin, so each tile can be compared
    // with the one before it.
    tile.translate_coordinates(*stack_, 0, 0, x, y);
    EXPECT_GT(y, previousY) << settingsRailTileName(destination);
    previousY = y;
    EXPECT_EQ(tile.get_style_context()->has_class("lumenar-selected"), destination == SettingsDestination::general);
  }
  EXPECT_NE(testing::findByName(*stack_, "settings-general-pane"), nullptr);
  EXPECT_FALSE(inside<Gtk::Switch>("settings-use-system-title-bar").get_active());
  EXPECT_TRUE(radioOn("System default"));
  EXPECT_TRUE(radioOn("New search"));
  EXPECT_EQ(valueLabel("settings-default-edition"), "Automatic");
  EXPECT_FALSE(inside<Gtk::Switch>("settings-open-on-hover").get_active());
  EXPECT_EQ(valueLabel("settings-match-mode"), "Keywords");
  EXPECT_EQ(valueLabel("settings-word-match"), "Start of word");
  EXPECT_TRUE(inside<Gtk::Switch>("settings-ignore-case").get_active());
  EXPECT_TRUE(inside<Gtk::Switch>("settings-ignore-accents").get_active());
  EXPECT_FALSE(inside<Gtk::Switch>("settings-ignore-punctuation").get_active());
  // Nothing was written by showing the values.
  EXPECT_FALSE(std::filesystem::exists(folder_.path("data/conf/settings.json")));
}

TEST_F(SettingsDialogTest, ARailTileShowsItsPageAndTheCloseButtonCompletesTheOpening) {
  settingsContainer();
  open(SettingsDestination::modules);
  // The tile of the page shown is filled and is the toggle that is on.
  const auto tileOn = [&](const char* name) {
    auto& tile = find<Gtk::ToggleButton>(*stack_, name);
    // Checks on each call that the style class and the toggle state agree, so the fill seen on
    // screen and the state told to assistive tools cannot drift apart unnoticed.
    EXPECT_EQ(tile.get_style_context()->has_class("lumenar-selected"), tile.get_active()) << name;
    return tile.get_active();
  };
  EXPECT_TRUE(tileOn("settings-rail-modules"));
  EXPECT_FALSE(tileOn("settings-rail-theme"));
  EXPECT_NE(testing::findByName(*stack_, "settings-placeholder-page"), nullptr);
  click(find<Gtk::Button>(*stack_, "settings-rail-theme"));
  EXPECT_NE(testing::findByName(*stack_, "settings-theme-pane"), nullptr);
  // The earlier page must be out of the widget tree, not just hidden: findByName() has to return
  // null.
  EXPECT_EQ(testing::findByName(*stack_, "settings-placeholder-page"), nullptr);
  EXPECT_TRUE(tileOn("settings-rail-theme"));
  EXPECT_FALSE(tileOn("settings-rail-modules"));
  // A press on the tile of the page shown leaves it on.
  click(find<Gtk::Button>(*stack_, "settings-rail-theme"));
  EXPECT_TRUE(tileOn("settings-rail-theme"));
  EXPECT_NE(testing::findByName(*stack_, "settings-theme-pane"), nullptr);
  click(find<Gtk::Button>(find<Gtk::Widget>(*stack_, "settings-header"), "dialog-close"));
  // Polled, because the dialog may need more than one turn of the loop to leave the stack.
  EXPECT_TRUE(settleUntil([&] { return testing::findByName(*stack_, "settings-shell") == nullptr; }));
}

// One switch is toggled, yet all five keys must reach the file, including the four whose values
// did not change.
TEST_F(SettingsDialogTest, TogglingIgnoreAccentsWritesAllFiveSearchDefaults) {
  settingsContainer();
  open();
  click(find<Gtk::Widget>(*stack_, "settings-ignore-accents"));
  EXPECT_FALSE(inside<Gtk::Switch>("settings-ignore-accents").get_active());
  const std::string file = settingsFile();
  // The keys are searched for with their JSON quotes, so a longer key that merely contains one of
  // them does not count as a match.
  for (const char* key : {"\"search.defaultAffix\"", "\"search.defaultCombine\"", "\"search.defaultIgnoreCase\"",
                          "\"search.defaultIgnoreAccents\"", "\"search.defaultIgnorePunct\""}) {
    EXPECT_NE(file.find(key), std::string::npos) << key << " in " << file;
  }
  EXPECT_FALSE(container_->read(searchDefaultTextOptionsProvider).ignoreAccents);
  EXPECT_TRUE(container_->read(searchDefaultTextOptionsProvider).ignoreCase);
}

TEST_F(SettingsDialogTest, ASettingThatCannotBeSavedIsToldInWordsAndItsRowGoesBack) {
  settingsContainer();
  open();
  // A folder stands where the settings file must go.
  std::filesystem::remove(folder_.path("data/conf/settings.json"));
  std::filesystem::create_directories(folder_.path("data/conf/settings.json/blocker"));
  ::testing::internal::CaptureStderr();
  click(find<Gtk::Widget>(*stack_, "settings-ignore-accents"));
  // Ends the capture before any check runs, so that only output from the click is in the text and
  // later messages go to the real stderr again.
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // Exactly one label is expected, although a toggle of this switch saves five keys: one failed
  // change is told once.
  EXPECT_EQ(findLabels(*stack_, "Could not save the settings. The system reported: Is a directory.").size(), 1u);
  EXPECT_NE(logged.find("lumenar: Could not save the settings: filesystem error: "), std::string::npos) << logged;
  EXPECT_NE(logged.find(folder_.path("data/conf/settings.json")), std::string::npos) << logged;
  // Back on, the default. Had the row kept the clicked state, it would show a value that was not
  // saved.
  EXPECT_TRUE(inside<Gtk::Switch>("settings-ignore-accents").get_active());
}

TEST_F(SettingsDialogTest, AValueSetFromOutsideMovesTheRowWithoutWritingItBack) {
  settingsContainer();
  open();
  // Starts from a copy of the present options, so that changing one field leaves the other four as
  // they were.
  TextSearchOptions options = container_->read(searchDefaultTextOptionsProvider);
  options.ignorePunctuation = true;
  container_->notifier(searchDefaultTextOptionsProvider).setOptions(options);
  settle();
  EXPECT_TRUE(inside<Gtk::Switch>("settings-ignore-punctuation").get_active());
  // The switch was set, not toggled: the store holds what was set, once.
  store_->remove("search.defaultIgnorePunct");
  settle();
  // The key was removed just above. If moving the switch had made the row write its value back,
  // the key would be there again and this optional would hold a value.
  EXPECT_FALSE(store_->getBool("search.defaultIgnorePunct").has_value());
}

TEST_F(SettingsDialogTest, ChoosingFrenchRelabelsTheWholeDialog) {
  settingsContainer();
  open();
  click(radioRow("Français"));
  // Fatal when it fails, since the checks after it mean nothing until the new language has
  // arrived.
  ASSERT_TRUE(settleUntil([&] { return !findLabels(*stack_, "Paramètres").empty(); }));
  EXPECT_FALSE(findLabels(*stack_, "Général").empty());
  EXPECT_FALSE(findLabels(*stack_, "Gérer les modules").empty());
  EXPECT_FALSE(findLabels(*stack_, "Ignorer les accents").empty());
  // No English title may remain beside the French one, which rules out a dialog that was only
  // partly relabelled.
  EXPECT_TRUE(findLabels(*stack_, "Settings").empty());
  EXPECT_EQ(store_->getString("ui.locale"), "fr");
}

TEST_F(SettingsDialogTest, ALanguageChosenWithTheArrowsRelabelsThePageInPlaceAndKeepsTheFocusOnItsRadio) {
  settingsContainer();
  open();
  shown_->activate();
  // These references are taken before the language changes. Later checks compare addresses with
  // them, so a page rebuilt with equal text would still fail.
  Gtk::Widget& pane = find<Gtk::Widget>(*stack_, "settings-general-pane");
  Gtk::Widget& english = radioRow("English");
  Gtk::Widget& french = radioRow("Français");
  Gtk::Widget& useSystemTitleBar = inside<Gtk::Switch>("settings-use-system-title-bar");
  Gtk::Widget& close = find<Gtk::Widget>(find<Gtk::Widget>(*stack_, "settings-header"), "dialog-close");
  english.grab_focus();
  // Down moves from English to the next radio of the group, the French one, and turns it on as
  // well as focusing it, as GTK radio groups do.
  testing::Keyboard(*shown_).tap(GDK_KEY_Down);
  ASSERT_TRUE(settleUntil([&] { return !findLabels(*stack_, "Paramètres").empty(); }));
  EXPECT_EQ(store_->getString("ui.locale"), "fr");
  // The same widgets, relabelled: the focus never left the radio chosen.
  EXPECT_EQ(testing::findByName(*stack_, "settings-general-pane"), &pane);
  // Language names are written in their own language, so this row is found by the same text before
  // and after the change, while the system language row has to be looked up by its translated
  // text.
  EXPECT_EQ(&radioRow("Français"), &french);
  EXPECT_TRUE(radioOn("Français"));
  EXPECT_EQ(focused(), &french);
  // What a screen reader reads follows the language too.
  EXPECT_EQ(accessibleName(useSystemTitleBar), "Utiliser la barre de titre système");
  EXPECT_EQ(accessibleName(close), "Fermer");
  EXPECT_EQ(accessibleName(radioRow("Langue du système")), "Langue du système");

  testing::Keyboard(*shown_).tap(GDK_KEY_Up);
  ASSERT_TRUE(settleUntil([&] { return !findLabels(*stack_, "Settings").empty(); }));
  // English was chosen explicitly, so its code is stored; the key is not simply dropped.
  EXPECT_EQ(store_->getString("ui.locale"), "en");
  EXPECT_EQ(focused(), &english);
  EXPECT_EQ(accessibleName(useSystemTitleBar), "Use system title bar");
  EXPECT_EQ(accessibleName(close), "Close");
}

TEST_F(SettingsDialogTest, EveryControlOfEveryPageHasANameInEitherLanguage) {
  settingsContainer();
  open();
  auto everyPage = [&](const char* language) {
    for (SettingsDestination destination : kSettingsDestinations) {
      click(find<Gtk::Button>(*stack_, settingsRailTileName(destination)));
      // Compared with an empty list instead of asking for emptiness, so a failure prints the
      // controls that lack a name, along with the language and the page.
      EXPECT_EQ(unnamedControls(), std::vector<std::string>{}) << language << ", " << settingsRailTileName(destination);
    }
  };
  everyPage("English");
  // The loop leaves the last destination of the rail shown, and the language radios are on the
  // General page, so that page must be opened again first.
  click(find<Gtk::Button>(*stack_, settingsRailTileName(SettingsDestination::general)));
  click(radioRow("Français"));
  ASSERT_TRUE(settleUntil([&] { return !findLabels(*stack_, "Paramètres").empty(); }));
  everyPage("French");
  EXPECT_EQ(accessibleName(find<Gtk::Widget>(*stack_, settingsRailTileName(SettingsDestination::theme))), "Thème");
}

TEST_F(SettingsDialogTest, ChoosingCustomStoresTheSeedAndShowsTheSliders) {
  settingsContainer();
  open(SettingsDestination::theme);
  EXPECT_TRUE(radioOn("Spring"));
  EXPECT_EQ(testing::findByName(*stack_, "custom-theme-sliders"), nullptr);
  click(radioRow("Custom"));
  EXPECT_EQ(store_->getString("theme.preset"), "custom");
  // The seed is stored as a positive number, 4280253014. This is more than a signed 32-bit integer
  // can hold, where the same bits would read as -14714282, hence the 64-bit cast.
  EXPECT_EQ(store_->getInt("theme.customSeed"), static_cast<std::int64_t>(0xFF1F7A56));
  ASSERT_NE(testing::findByName(*stack_, "custom-theme-sliders"), nullptr);
  // The sliders start at the seed's hue, set without writing anything back.
  auto& hue = find<Gtk::Scale>(*stack_, "theme-seed-hue");
  // The stored seed has a hue of about 156.3 degrees. The tolerance of 0.5 also accepts a slider
  // that shows a whole degree.
  EXPECT_NEAR(hue.get_value(), HslColor::fromColor(kSpringSeedColor).hue, 0.5);
  EXPECT_FALSE(store_->getDouble("theme.customSeedHue").has_value());
  EXPECT_EQ(accessibleName(hue), "Hue");
  EXPECT_EQ(unnamedControls(), std::vector<std::string>{});
  click(radioRow("Ink"));
  EXPECT_EQ(testing::findByName(*stack_, "custom-theme-sliders"), nullptr);
}

TEST_F(SettingsDialogTest, AFolderNestedWithTheFolderInUseIsRefusedWithItsReasonBeforeAnythingIsCopied) {
  struct Case {
    std::string chosen;
    const char* reason;
  };
  // The two directions of nesting, each with its own reason: a target that lies inside the data
  // folder, as data/inner does, and a target that itself holds the data folder.
  for (const Case& c : {Case{"data/inner", kTargetInsideDataFolder}, Case{"", kDataFolderInsideTarget}}) {
    // Gives the data folder something to copy, so the missing data/inner/conf below shows that no
    // copy began. It is written before settingsContainer(), which opens this file.
    folder_.write("data/conf/settings.json", "{}");
    settingsContainer(std::make_shared<FixedDataFolderChooser>(folder_.path(c.chosen)));
    open();
    click(find<Gtk::Widget>(*stack_, "data-folder-choose"));
    EXPECT_FALSE(findLabels(*stack_, c.reason).empty()) << c.reason;
    // No question was asked and nothing was copied.
    EXPECT_EQ(testing::findByName(*stack_, "data-folder-question"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder_.path("data/inner/conf")));
    // The refusal must leave the button usable, so that another folder can be picked at once.
    EXPECT_TRUE(find<Gtk::Widget>(*stack_, "data-folder-choose").get_sensitive());
  }
}

// The path label must show the full path of the root that settingsContainer() set, and with that
// root no button for the standard folder is offered.
TEST_F(SettingsDialogTest, TheDataFolderSectionShowsTheFolderInUse) {
  settingsContainer();
  open();
  EXPECT_EQ(find<Gtk::Label>(*stack_, "data-folder-label").get_text(), "Folder in use");
  EXPECT_EQ(find<Gtk::Label>(*stack_, "data-folder-path").get_text(), folder_.path("data"));
  EXPECT_EQ(testing::findByName(*stack_, "data-folder-use-standard"), nullptr);
}

}  // namespace
}  // namespace lumenar
