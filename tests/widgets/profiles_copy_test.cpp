// The copy profiles page and its editor: shortcut labels and order, chords
// and glue choices, refusals in the interface language, the example against
// the copy assembly, and the page's create, duplicate and delete in a
// management dialog.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/formatting/copy_assembly.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/copy_profiles/screens/copy_profile_editor.h"
#include "features/copy_profiles/screens/copy_profiles_model.h"
#include "features/copy_profiles/screens/copy_profiles_screen.h"
#include "features/copy_profiles/widgets/copy_glue_field.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "widgets/profiles_fixture.h"

namespace lumenar {
namespace {

// Checks the copy profiles feature at two levels. The CopyProfilesModel tests call plain functions
// on hand-made profiles, chords and glue texts and need no window. The CopyEditorTest cases open
// the page in a management dialog, go from the page to its editor, change the draft or the
// entries, save, and then read the stored list or the refusal shown. Loading, saving and dialog
// changes go through a hand-driven loop, so a test has to settle before it looks at the result. A
// save that succeeds destroys the editor, and references to it end there.
const AppLocalizations kEn(AppLocale::en);
const AppLocalizations kFr(AppLocale::fr);

// The id joins the name and the chord's key, so profiles of one name still differ: named("a") has
// the id "a", and named("a", Ctrl+Shift+B) has "aB". The modifiers are not part of it, so the same
// name and key under other modifiers would give the same id twice.
CopyProfile named(std::string name, CopyShortcutChord chord = {}) {
  return builtinDefaultCopyProfile().copyWith(
      {.id = name + chord.key, .name = name, .isDefault = false, .shortcut1 = chord});
}

TEST(CopyProfilesModel, ShortcutLabelsAndCaseSensitiveOrder) {
  const CopyShortcutChord ctrlK{true, false, false, "K"};
  EXPECT_EQ(copyProfileShortcutLabel(named("a")), "\u2014");
  EXPECT_EQ(copyProfileShortcutLabel(named("a", ctrlK)), "Ctrl+K");
  // Two profiles share the name "a" so that the tie-break shows, and the capital in "Zed" tells a
  // case-sensitive order from an alphabetical one.
  const std::vector<CopyProfile> list = {named("a"), named("Zed", ctrlK), named("a", {true, true, false, "B"})};
  auto order = [](const std::vector<CopyProfile>& sorted) {
    std::vector<std::string> out;
    for (const auto& p : sorted) out.push_back(p.name + "/" + copyProfileShortcutLabel(p));
    return out;
  };
  // "Z" is 0x5A and "a" is 0x61, so Zed comes first. The two "a" profiles tie on the name and are
  // ordered by shortcut, with the unassigned one last.
  EXPECT_EQ(order(sortedCopyProfiles(list, CopyProfileSortColumn::name, true)),
            (std::vector<std::string>{"Zed/Ctrl+K", "a/Ctrl+Shift+B", "a/\u2014"}));
  // The order agrees with the labels, not with the key letters: "Ctrl+K" stands before
  // "Ctrl+Shift+B" because K sorts before S, although B sorts before K. The dash of an unassigned
  // shortcut sorts after both.
  EXPECT_EQ(order(sortedCopyProfiles(list, CopyProfileSortColumn::shortcut, true)),
            (std::vector<std::string>{"Zed/Ctrl+K", "a/Ctrl+Shift+B", "a/\u2014"}));
  EXPECT_EQ(order(sortedCopyProfiles(list, CopyProfileSortColumn::shortcut, false)),
            (std::vector<std::string>{"a/\u2014", "a/Ctrl+Shift+B", "Zed/Ctrl+K"}));
}

TEST(CopyProfilesModel, ChordsAreBuiltFromTheirFieldsOnlyWhenAssigned) {
  // The key in this chord must not reach a result. The modifiers come from the chord, the key from
  // the text given as the last argument.
  const CopyShortcutChord modifiers{true, false, true, "IGNORED"};
  // The typed key is brought to upper case, and in the next check trimmed as well: "  c " becomes
  // "C".
  EXPECT_EQ(buildCopyShortcut(true, modifiers, "f5"), (CopyShortcutChord{true, false, true, "F5"}));
  EXPECT_EQ(buildCopyShortcut(true, modifiers, "  c "), (CopyShortcutChord{true, false, true, "C"}));
  // Without the assigned flag the modifiers are dropped too, so the result equals an empty chord
  // and not Ctrl+Alt without a key.
  EXPECT_EQ(buildCopyShortcut(false, modifiers, "c"), CopyShortcutChord{});
  // Modifiers alone make no shortcut: an assigned chord with an empty key still counts as empty.
  EXPECT_TRUE(buildCopyShortcut(true, modifiers, "").isEmpty());
}

TEST(CopyProfilesModel, RefusalsInTheInterfaceLanguage) {
  struct Case {
    std::string message;
    std::string english;
    std::string french;
  };
  // The message column is what validation reports, the other two what the user reads. Both
  // conflict messages lose the profile's name and end on one shared sentence. The F13 row matches
  // no translation and comes back unchanged in both languages, without a closing full stop.
  const std::vector<Case> cases = {
      {"Profile name must not be empty", "Profile name must not be empty.", "Le nom du profil ne doit pas être vide."},
      {"Profile name must be unique", "Profile name must be unique.", "Le nom du profil doit être unique."},
      {"First shortcut chord requires at least one modifier", "First shortcut chord requires at least one modifier.",
       "Le premier raccourci doit contenir au moins un modificateur."},
      {"This shortcut is reserved for an app command", "This shortcut is reserved for an app command.",
       "Ce raccourci est réservé à une commande de l'application."},
      {"Shortcut already used by profile: Plain", "Shortcut conflicts with another profile.",
       "Ce raccourci entre en conflit avec un autre profil."},
      {"First chord conflicts with profile: Plain", "Shortcut conflicts with another profile.",
       "Ce raccourci entre en conflit avec un autre profil."},
      {"First shortcut contains an invalid key: F13", "First shortcut contains an invalid key: F13",
       "First shortcut contains an invalid key: F13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localizeCopyValidationError(kEn, c.message), c.english) << c.message;
    EXPECT_EQ(localizeCopyValidationError(kFr, c.message), c.french) << c.message;
  }
  EXPECT_EQ(localizeCopyDeleteRefusal(kFr, "Cannot delete the default copy profile"),
            "Impossible de supprimer le profil de copie par défaut.");
  EXPECT_EQ(localizeCopyDeleteRefusal(kEn, "Cannot delete the last copy profile"),
            "Cannot delete the last copy profile.");
  // A refusal with no translation is passed through as it is, so the user still gets a reason.
  EXPECT_EQ(localizeCopyDeleteRefusal(kEn, "Profile not found"), "Profile not found");
}

TEST(CopyProfilesModel, GlueChoicesFollowTheTextTheyEndOn) {
  // Space with an empty custom text: Custom… hands back "" and ends on None.
  CopyGlueState state = initialGlueState(u" ");
  EXPECT_EQ(state, (CopyGlueState{CopyGluePreset::space, false, u""}));
  // Choosing a preset gives a state and a text, and the text then has to go through
  // glueStateForValue as a changed value would. From Space the text changes from " " to "", and
  // the empty value turns the state into None.
  CopyGlueChoice choice = chooseGluePreset(state, CopyGluePreset::custom);
  EXPECT_EQ(choice.text, u"");
  EXPECT_EQ(glueStateForValue(choice.state, choice.text), (CopyGlueState{CopyGluePreset::none, false, u""}));
  // None first, then Custom…: the value does not change, the empty field shows.
  CopyGlueState none = initialGlueState(u"");
  CopyGlueChoice custom = chooseGluePreset(none, CopyGluePreset::custom);
  // The flag is what tells an empty custom text from None, since both stand for the value "".
  EXPECT_TRUE(custom.state.customMode);
  // Typing in custom mode keeps it; erasing everything ends on None; one
  // space ends on Space.
  CopyGlueState typing = glueStateForValue(custom.state, u" — ");
  EXPECT_EQ(typing.preset, CopyGluePreset::custom);
  EXPECT_TRUE(typing.customMode);
  // Custom mode does not hold against a text that a preset owns: "" and " " both leave it, while "
  // — " matched no preset and kept it.
  EXPECT_EQ(glueStateForValue(typing, u"").preset, CopyGluePreset::none);
  EXPECT_EQ(glueStateForValue(typing, u" ").preset, CopyGluePreset::space);
  EXPECT_EQ(initialGlueState(u"\n\n").preset, CopyGluePreset::doubleNewLine);
}

// Drives the page and its editor through widget names. Inside the class an unqualified named means
// the widget lookup inherited from the base, which hides the free helper that builds profiles; the
// qualified calls spell out which one is meant.
class CopyEditorTest : public testing::ProfilesWidgetTest {
 protected:
  CopyProfilesScreen& openScreen(AppLocale locale = AppLocale::en) {
    // container() drops the previous window and state, so screens and editors from an earlier
    // openScreen() are gone after this call.
    Container& c = container(locale);
    // Both lists are requested and the loop drained before the page is built, so the page opens on
    // loaded data and stored() has a value to return.
    c.read(copyProfilesProvider);
    c.read(typographicProfilesProvider);
    loop_.drain();
    openDialog([&c](DesktopManagementScope&) -> Gtk::Widget& { return *Gtk::make_managed<CopyProfilesScreen>(c); });
    return *ProfilesWidgetTest::named<CopyProfilesScreen>("copy-profiles-screen");
  }
  CopyProfileEditor* editor() { return ProfilesWidgetTest::named<CopyProfileEditor>("copy-profile-editor"); }
  // Returns a copy of the list as it is now. Later saves or deletions do not change it, so a test
  // calls this again to see them.
  std::vector<CopyProfile> stored() { return container_->read(copyProfilesProvider).value(); }
  Gtk::Entry& entry(const std::string& name) { return *ProfilesWidgetTest::named<Gtk::Entry>(name); }

  // Saves and waits for the outcome.
  void save(CopyProfileEditor& page) {
    // The wait below asks editor() first because a successful save destroys the page; reading
    // page.errorText() before that would touch a dead widget. A caller likewise may use the page
    // after save() only if the editor is still there.
    page.validateAndSave();
    // A save ends with the page gone, or with the page showing why not.
    ASSERT_TRUE(settleUntil([&] { return editor() == nullptr || page.errorText().has_value(); }));
  }
};

TEST_F(CopyEditorTest, BlankNamesAndTakenShortcutsAreRefusedInTheInterfaceLanguage) {
  // The two languages run over separate containers and windows, so a refusal left in one round
  // cannot satisfy the next.
  for (AppLocale locale : {AppLocale::en, AppLocale::fr}) {
    CopyProfilesScreen& screen = openScreen(locale);
    screen.createNew();
    ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
    CopyProfileEditor& page = *editor();
    // Spaces alone count as an empty name: the text has three characters, yet the refusal is the
    // one for an empty name.
    entry("profile-name").set_text("   ");
    save(page);
    EXPECT_EQ(page.errorText(), std::optional<std::string>(locale == AppLocale::en
                                                               ? "Profile name must not be empty."
                                                               : "Le nom du profil ne doit pas être vide."));
  }
  CopyProfilesScreen& screen = openScreen();
  screen.createNew();
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  CopyProfileEditor& page = *editor();
  entry("profile-name").set_text("Mine");
  // The built-in profile holds Ctrl+C.
  page.setDraft(page.draft().copyWith({.shortcut1 = CopyShortcutChord{true, false, false, ""}}));
  // The chord set in the draft carries only the Ctrl modifier. The key is read from this entry,
  // and the chord counts only once the assigned box below is ticked.
  entry("chord1-key").set_text("c");
  // Tick the assigned flag through its box.
  auto* assigned = ProfilesWidgetTest::named<DesktopDenseCheckbox>("chord1-assigned");
  ASSERT_NE(assigned, nullptr);
  // The dense checkbox wraps a GTK check button, so the button is looked for among its children.
  // Setting it active raises the toggle signal, by which the editor learns of the change.
  for (Gtk::Widget* child : assigned->get_children()) {
    if (auto* box = dynamic_cast<Gtk::CheckButton*>(child)) box->set_active(true);
  }
  settle();
  // builtProfile() joins the draft with what the entries hold: Ctrl from the draft and "c" from
  // the entry give Ctrl+C.
  EXPECT_EQ(page.builtProfile().shortcut1, (CopyShortcutChord{true, false, false, "C"}));
  save(page);
  EXPECT_EQ(page.errorText(), std::optional<std::string>("Shortcut conflicts with another profile."));
}

// A wheel step down given to the control, as it comes up from the drop-down's
// button under the pointer; whether the control took it (else it goes on to
// the scrolling page).
bool wheelDown(Gtk::Widget& control) {
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  // gdk_event_free() releases the event's window, so the event needs a reference of its own;
  // without it the control's window would lose one too many. The control must be realized, or it
  // has no window to take.
  event->scroll.window = GDK_WINDOW(g_object_ref(control.get_window()->gobj()));
  event->scroll.direction = GDK_SCROLL_DOWN;
  // A hand-made event has no device, and GTK asks a scroll event for one, so the seat's pointer is
  // set both as the device and as its source.
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  gdk_event_set_device(event, pointer);
  gdk_event_set_source_device(event, pointer);
  // Delivers the event to this one widget and does not pass it on to the parents. False therefore
  // means that the control left it for whatever lies around it.
  const bool taken = gtk_widget_event(control.gobj(), event);
  gdk_event_free(event);
  return taken;
}

TEST_F(CopyEditorTest, EveryControlIsNamedAndADropDownTakesTheWheelOnlyWithTheFocus) {
  CopyProfilesScreen& screen = openScreen(AppLocale::fr);
  // Comparing with an empty list, not a count, makes a failure print the controls that lack a
  // name.
  EXPECT_EQ(testing::unnamedControls(screen), std::vector<std::string>{});
  screen.createNew();
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  CopyProfileEditor& page = *editor();
  EXPECT_EQ(testing::unnamedControls(page), std::vector<std::string>{});

  Gtk::ComboBox& presets = ProfilesWidgetTest::named<CopyGlueField>("replace-paragraphs")->presets();
  // The text and the row are kept before the first wheel step, so that both the drop-down and the
  // draft can be shown to be unchanged.
  const std::u16string chosen = page.draft().replaceNewParagraphWith;
  const int row = presets.get_active_row_number();
  EXPECT_FALSE(wheelDown(presets)) << "the wheel goes on to the form";
  settle();
  EXPECT_EQ(presets.get_active_row_number(), row);
  EXPECT_EQ(page.draft().replaceNewParagraphWith, chosen);

  // In GTK a widget has the focus only while its toplevel window is active, so the window is
  // activated before the drop-down grabs it.
  window_->activate();
  presets.grab_focus();
  EXPECT_TRUE(wheelDown(presets)) << "with the focus, the wheel picks the next choice";
  settle();
  // One step down moves one row on, which needs the starting row not to be the last one.
  EXPECT_EQ(presets.get_active_row_number(), row + 1);
  EXPECT_NE(page.draft().replaceNewParagraphWith, chosen);
}

TEST_F(CopyEditorTest, TheOpenPageFollowsALanguageChangeInItsToolbarHeadersAndRows) {
  // The language from the settings, as the program has it, not fixed.
  std::shared_ptr<PrefsStore> prefs = JsonPrefsStore::open(folder_.path("conf/settings.json"));
  // The fixture's container() would fix the interface language by an override. Here only the data
  // folder and the settings store are replaced, so the language follows the preference set below.
  container_ = std::make_unique<Container>(
      loop_, std::vector<Override>{overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path())),
                                   overrideWith(prefsStoreProvider, prefs)});
  Container& c = *container_;
  openDialog([&c](DesktopManagementScope&) -> Gtk::Widget& { return *Gtk::make_managed<CopyProfilesScreen>(c); });
  // The English header has to be seen first, otherwise the French one found later would not prove
  // a change in the open page.
  ASSERT_TRUE(settleUntil([&] { return !testing::findLabels(window_->content(), "Shortcut").empty(); }));
  c.notifier(uiLocalePreferenceProvider).setPreference("fr");
  ASSERT_TRUE(settleUntil([&] { return !testing::findLabels(window_->content(), "Raccourci").empty(); }));
  EXPECT_FALSE(testing::findLabels(window_->content(), "Nouveau").empty());
  EXPECT_FALSE(testing::findLabels(window_->content(), "Dupliquer").empty());
  // The old header must be gone as well, so the label was replaced and not added beside the old
  // one.
  EXPECT_TRUE(testing::findLabels(window_->content(), "Shortcut").empty());
  EXPECT_EQ(testing::unnamedControls(*named<CopyProfilesScreen>("copy-profiles-screen")), std::vector<std::string>{});
}

TEST_F(CopyEditorTest, TheExampleIsTheCopyAssemblysTextAndSavingAppendsTheProfile) {
  CopyProfilesScreen& screen = openScreen();
  screen.createNew();
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  CopyProfileEditor& page = *editor();
  const auto typographic = container_->read(typographicProfilesProvider).value();
  ASSERT_FALSE(typographic.empty());
  // The expected text is computed anew at each call from the editor's current profile, so it
  // follows the changes to the draft between the checks. Only the typographic profile stays fixed,
  // the first of the list read above.
  auto expected = [&] {
    const CopyProfile profile = page.builtProfile();
    const std::string tag = typographic.front().languageTag;
    const auto books = copyProfilePreviewBooks(tag);
    const auto verses = copyProfilePreviewVerses(tag);
    return utf16ToUtf8(copyVerses(books, profile,
                                  resolveReferenceProfileForCopy(profile, {}, typographic.front()),
                                  typographic.front(), verses));
  };
  EXPECT_EQ(page.previewText(), expected());
  // Two empty texts would also be equal, so the example is checked for content once.
  EXPECT_FALSE(page.previewText().empty());
  page.setDraft(page.draft().copyWith({.setVerseInQuotes = false,
                                       .separateVersesWith = u" | ",
                                       .referencePosition = ReferencePosition::aboveVerse}));
  EXPECT_EQ(page.previewText(), expected());
  // This change comes on top of the last one: the separator " | " stays in the draft and is found
  // again in the stored profile.
  page.setDraft(page.draft().copyWith({.includeReference = false}));
  EXPECT_EQ(page.previewText(), expected());

  entry("profile-name").set_text(" Spaced ");
  save(page);
  // The message after the check is evaluated only when it fails, that is while the editor still
  // exists, so reading page here does not touch a destroyed widget.
  ASSERT_EQ(editor(), nullptr) << page.errorText().value_or("");
  // One built-in profile and the new one, which is appended and therefore the last.
  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored().back().name, " Spaced ") << "an accepted name keeps its spaces";
  EXPECT_EQ(stored().back().separateVersesWith, u" | ");
  EXPECT_FALSE(stored().back().includeReference);
}

TEST_F(CopyEditorTest, AFailedWriteLeavesTheSavingStateAndKeepsTheEdits) {
  CopyProfilesScreen& screen = openScreen();
  screen.editProfile(stored().front());
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  CopyProfileEditor& page = *editor();
  entry("profile-name").set_text("Edited");
  page.setDraft(page.draft().copyWith({.groupConsecutiveReferences = true}));
  // The file is broken only after the list has loaded and the editor is open, so it is the write
  // that fails and not the load. A folder now stands under the file's name, hence the system's "Is
  // a directory".
  breakProfileFile("db.copyprofile.ormax");
  save(page);
  ASSERT_NE(editor(), nullptr);
  EXPECT_FALSE(page.saving());
  ASSERT_TRUE(page.errorText().has_value());
  EXPECT_EQ(*page.errorText(), "Could not save the copy profiles. The system reported: Is a directory.");
  // The edits live in two places, the name in its entry and the options in the draft, so both are
  // checked.
  EXPECT_EQ(entry("profile-name").get_text(), "Edited");
  EXPECT_TRUE(page.draft().groupConsecutiveReferences);
}

TEST_F(CopyEditorTest, DuplicateAndDeleteThroughThePage) {
  CopyProfilesScreen& screen = openScreen();
  // A copy, since the stored list is replaced while the test still needs this id and name.
  const CopyProfile builtin = stored().front();
  screen.selectProfile(builtin.id);
  screen.duplicateSelected();
  ASSERT_TRUE(settleUntil([&] { return stored().size() == 2; }));
  // The list in the store changes first; settling lets the page take up the new profile and select
  // it.
  settle();
  const CopyProfile copy = stored().back();
  EXPECT_EQ(copy.name, builtin.name + " (copy)");
  // The built-in profile holds Ctrl+C, and a copy that kept it would conflict with its source.
  EXPECT_TRUE(copy.shortcut1.isEmpty());
  EXPECT_EQ(screen.selectedId(), copy.id);

  // The default profile cannot go while another remains.
  screen.selectProfile(builtin.id);
  screen.deleteSelected();
  // The wait below assigns this pointer at each try and ends once the confirmation button is
  // found.
  Gtk::Button* confirm = nullptr;
  ASSERT_TRUE(settleUntil([&] { return (confirm = ProfilesWidgetTest::named<Gtk::Button>("delete-confirm")); }));
  confirm->clicked();
  ASSERT_TRUE(settleUntil([&] { return screen.snackBar().get_visible(); }));
  EXPECT_EQ(screen.snackBar().text(), "Cannot delete the default copy profile.");

  screen.selectProfile(copy.id);
  // A refused deletion must give up the busy state, or the page could not go on to the next one.
  EXPECT_FALSE(screen.busy());
  settle();
  screen.deleteSelected();
  // The button is looked up again, so the click does not go through the pointer kept from the
  // first confirmation.
  ASSERT_TRUE(settleUntil([&] { return (confirm = ProfilesWidgetTest::named<Gtk::Button>("delete-confirm")); }));
  confirm->clicked();
  ASSERT_TRUE(settleUntil([&] { return stored().size() == 1; }));
  settle();
  // After a deletion the selection is cleared and does not move to the profile that remains.
  EXPECT_EQ(screen.selectedId(), std::nullopt);
}

}  // namespace
}  // namespace lumenar
