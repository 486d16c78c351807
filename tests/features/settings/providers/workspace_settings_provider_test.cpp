/*
 * Checks how the workspace and search settings are read from a JSON preferences store and written
 * back through their cells. The first two tests hand a JSON text to a fixture and pass its store
 * straight to the reading functions. The cell tests use the fixture's container instead: they
 * write through notifiers, then look at the cells, the reopened store or the file text.
 */
#include "features/settings/providers/workspace_settings_provider.h"

#include <gtest/gtest.h>

#include "features/settings/providers/prefs_fixture.h"

namespace lumenar {
namespace {

TEST(WorkspaceSettingsFromPrefsTest, TabKindByExactName) {
  // Names must match exactly: "Reader" with a capital and the non-string true both give search,
  // the same result as a missing key.
  const std::pair<const char*, WorkspaceTabKind> cases[] = {
      {"{}", WorkspaceTabKind::search},
      {R"({"workspace.defaultTabKind": "pending"})", WorkspaceTabKind::pending},
      {R"({"workspace.defaultTabKind": "reader"})", WorkspaceTabKind::reader},
      {R"({"workspace.defaultTabKind": "tracker"})", WorkspaceTabKind::tracker},
      {R"({"workspace.defaultTabKind": "Reader"})", WorkspaceTabKind::search},
      {R"({"workspace.defaultTabKind": true})", WorkspaceTabKind::search},
  };
  for (const auto& [json, kind] : cases) {
    PrefsFixture prefs(json);
    EXPECT_EQ(workspaceTabKindFromPrefs(prefs.store()), kind) << json;
  }
}

TEST(WorkspaceSettingsFromPrefsTest, SearchDefaults) {
  {
    // An empty store gives every default. The three flags of the options are, in order, ignore
    // case, ignore accents and ignore punctuation.
    PrefsFixture prefs("{}");
    TextSearchOptions o = searchDefaultTextOptionsFromPrefs(prefs.store());
    EXPECT_TRUE(textSearchOptionsIdentical(o, {SearchAffix::prefix, SearchCombine::anyOrder, true, true, false}));
    EXPECT_FALSE(searchOpenOnHoverFromPrefs(prefs.store()));
    EXPECT_EQ(searchDefaultEditionAbbrFromPrefs(prefs.store()), "auto");
  }
  {
    // Each key falls back on its own. "Full" is no known affix, so prefix stays, while "phrase"
    // and the false for accents are still taken from the same store.
    PrefsFixture prefs(R"({"search.defaultAffix": "Full", "search.defaultCombine": "phrase",
                           "search.defaultIgnoreCase": "true", "search.defaultIgnoreAccents": false,
                           "search.optionsOpenOnHover": true, "search.defaultEditionAbbr": "XYZ"})");
    TextSearchOptions o = searchDefaultTextOptionsFromPrefs(prefs.store());
    EXPECT_TRUE(textSearchOptionsIdentical(o, {SearchAffix::prefix, SearchCombine::phrase, true, false, false}));
    EXPECT_TRUE(searchOpenOnHoverFromPrefs(prefs.store()));
    // The abbreviation is handed on as stored; no list of editions is consulted.
    EXPECT_EQ(searchDefaultEditionAbbrFromPrefs(prefs.store()), "XYZ");
  }
}

TEST(WorkspaceSettingsCellsTest, StartupKindStaysWhileTheSettingFollowsWrites) {
  PrefsFixture prefs(R"({"workspace.defaultTabKind": "reader"})");
  Container& c = prefs.container();
  // Read before the write below, so that the last read can show the startup value being kept.
  EXPECT_EQ(c.read(workspaceStartupKindProvider), WorkspaceTabKind::reader);
  c.notifier(workspaceDefaultTabKindProvider).setKind(WorkspaceTabKind::tracker);
  EXPECT_EQ(c.read(workspaceDefaultTabKindProvider), WorkspaceTabKind::tracker);
  EXPECT_EQ(c.read(workspaceStartupKindProvider), WorkspaceTabKind::reader);
  // Looks at a reopened store, which shows that the write went further than the cell.
  EXPECT_EQ(prefs.reopened()->getString("workspace.defaultTabKind"), "tracker");
}

TEST(WorkspaceSettingsCellsTest, SearchDefaultsWriteTheirKeysInOrder) {
  PrefsFixture prefs;
  Container& c = prefs.container();
  // The order of these three calls decides the order of the keys in the file text expected below.
  c.notifier(searchOptionsOpenOnHoverProvider).setOpenOnHover(true);
  c.notifier(searchDefaultEditionAbbrProvider).setAbbr("KJV");
  c.notifier(searchDefaultTextOptionsProvider)
      .setOptions(TextSearchOptions{SearchAffix::suffix, SearchCombine::inOrder, false, true, true});
  EXPECT_TRUE(c.read(searchOptionsOpenOnHoverProvider));
  EXPECT_EQ(c.read(searchDefaultEditionAbbrProvider), "KJV");
  EXPECT_TRUE(textSearchOptionsIdentical(c.read(searchDefaultTextOptionsProvider),
                                         {SearchAffix::suffix, SearchCombine::inOrder, false, true, true}));
  EXPECT_EQ(prefs.fileText(),
            "{\n"
            "  \"search.optionsOpenOnHover\": true,\n"
            "  \"search.defaultEditionAbbr\": \"KJV\",\n"
            "  \"search.defaultAffix\": \"suffix\",\n"
            "  \"search.defaultCombine\": \"inOrder\",\n"
            "  \"search.defaultIgnoreCase\": false,\n"
            "  \"search.defaultIgnoreAccents\": true,\n"
            "  \"search.defaultIgnorePunct\": true\n"
            "}");
}

TEST(WorkspaceSettingsCellsTest, AFailedWriteKeepsThePreviousValue) {
  PrefsFixture prefs;
  Container& c = prefs.container();
  EXPECT_EQ(c.read(searchDefaultEditionAbbrProvider), "auto");
  // With writes failing, the setter throws to its caller and the cell must not show a value that
  // was not saved.
  prefs.store().failWrites = true;
  EXPECT_THROW(c.notifier(searchDefaultEditionAbbrProvider).setAbbr("KJV"), std::runtime_error);
  EXPECT_EQ(c.read(searchDefaultEditionAbbrProvider), "auto");
}


}  // namespace
}  // namespace lumenar
