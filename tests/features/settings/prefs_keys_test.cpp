/*
 * Checks the table of preference keys against a second, handwritten list, then checks how typed
 * reads treat a settings file. The table gives each key a kind, a fallback and, for some texts, a
 * list of permitted names. The read tests write a small JSON file, open a store on it and pass
 * that store with a key to the read functions. A missing, wrongly typed or unlisted value ends in
 * the key's fallback.
 */
#include "features/settings/repositories/prefs_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using Kind = PrefsValueKind;

// One row of the handwritten list. An empty fallback in braces stands for a key that has no
// default value of its own.
struct ExpectedKey {
  std::string_view key;
  Kind kind;
  PrefsFallback fallback;
};

// The file's keys are a contract with every earlier version of the program:
// spelled out here once more, independently of the table.
const ExpectedKey kExpected[] = {
    {"ui.locale", Kind::string, std::string_view("system")},
    {"theme.preset", Kind::string, std::string_view("spring")},
    {"theme.appearance", Kind::string, std::string_view("system")},
    {"theme.customSeed", Kind::integer, {}},
    {"theme.customSeedHue", Kind::real, {}},
    {"theme.customPaper", Kind::integer, {}},
    {"theme.customPaperHue", Kind::real, {}},
    {"workspace.defaultTabKind", Kind::string, std::string_view("search")},
    {"search.optionsOpenOnHover", Kind::boolean, false},
    {"search.defaultEditionAbbr", Kind::string, std::string_view("auto")},
    {"search.defaultAffix", Kind::string, std::string_view("prefix")},
    {"search.defaultCombine", Kind::string, std::string_view("anyOrder")},
    {"search.defaultIgnoreCase", Kind::boolean, true},
    {"search.defaultIgnoreAccents", Kind::boolean, true},
    {"search.defaultIgnorePunct", Kind::boolean, false},
    {"desktop.useSystemTitleBar", Kind::boolean, false},
    {"tour.workspaceIntroSeen", Kind::boolean, false},
    {"window.x", Kind::real, {}},
    {"window.y", Kind::real, {}},
    {"window.width", Kind::real, {}},
    {"window.height", Kind::real, {}},
    {"window.maximized", Kind::boolean, false},
    {"reader.showVerseNumbers", Kind::boolean, true},
    {"bibles.usageDismissed", Kind::string, {}},
    {"bibles.usageAccepted", Kind::string, {}},
    {"typography.automatic", Kind::boolean, true},
    {"typography.specificId", Kind::string, {}},
    {"appUpdate.checkConsent", Kind::string, std::string_view("unset")},
    {"appUpdate.lastCheckSuccessMs", Kind::integer, {}},
};

TEST(PrefsKeysTest, TableHoldsEveryKeyWithItsKindAndFallback) {
  // The sizes must match before the loop starts, because the loop runs to the table's size and
  // uses the same index for the expected list. A longer table would read past the end of that
  // list.
  ASSERT_EQ(kPrefsKeyTable.size(), std::size(kExpected));
  for (std::size_t i = 0; i < kPrefsKeyTable.size(); ++i) {
    // Rows are compared by position, so moving a key within the table fails here even when its
    // content is unchanged.
    EXPECT_EQ(kPrefsKeyTable[i].key, kExpected[i].key);
    EXPECT_EQ(kPrefsKeyTable[i].kind, kExpected[i].kind) << kExpected[i].key;
    EXPECT_EQ(kPrefsKeyTable[i].fallback, kExpected[i].fallback) << kExpected[i].key;
  }
  // The number is 0xFF1F7A56 in hexadecimal. It is larger than a signed 32-bit integer can hold,
  // so colours need the store's 64-bit integer reads.
  EXPECT_EQ(kInitialCustomSeed, 4280253014);
}

TEST(PrefsKeysTest, EnumeratedKeysListTheirNamesInTheEnumerationsOrder) {
  // Copies the choices into a vector so that one comparison covers content, order and length.
  auto names = [](const PrefsKey& key) { return std::vector<std::string_view>(key.choices.begin(), key.choices.end()); };
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(names(kPrefsUiLocale), (Names{"system", "en", "fr", "pt_BR"}));
  EXPECT_EQ(names(kPrefsThemePreset), (Names{"spring", "dawn", "lavender", "harvest", "ink", "classic", "custom"}));
  EXPECT_EQ(names(kPrefsThemeAppearance), (Names{"system", "light", "dark"}));
  // The fallback need not be the first name: here the list begins with "pending", while the key
  // falls back to "search".
  EXPECT_EQ(names(kPrefsWorkspaceDefaultTabKind), (Names{"pending", "search", "reader", "tracker"}));
  EXPECT_EQ(names(kPrefsSearchDefaultAffix), (Names{"full", "prefix", "infix", "suffix"}));
  EXPECT_EQ(names(kPrefsSearchDefaultCombine), (Names{"anyOrder", "inOrder", "phrase"}));
  EXPECT_EQ(names(kPrefsAppUpdateCheckConsent), (Names{"unset", "enabled", "disabled"}));
  // An empty list means that any text is accepted, which is why "KJV" is returned as stored in the
  // read test below.
  EXPECT_TRUE(kPrefsSearchDefaultEditionAbbr.choices.empty());
}

class PrefsReadTest : public ::testing::Test {
 protected:
  // Overwrites the same settings file on each call and opens a new store on it, so a test can go
  // through several contents in turn.
  std::shared_ptr<JsonPrefsStore> openWith(const std::string& content) {
    folder_.write("settings.json", content);
    return JsonPrefsStore::open(folder_.path("settings.json"));
  }
  TempFolder folder_;
};

TEST_F(PrefsReadTest, AnEmptyStoreGivesEveryFallback) {
  auto store = openWith("{}");
  EXPECT_EQ(readPrefsText(*store, kPrefsUiLocale), "system");
  EXPECT_EQ(readPrefsText(*store, kPrefsThemePreset), "spring");
  EXPECT_EQ(readPrefsText(*store, kPrefsWorkspaceDefaultTabKind), "search");
  EXPECT_EQ(readPrefsText(*store, kPrefsSearchDefaultEditionAbbr), "auto");
  EXPECT_EQ(readPrefsText(*store, kPrefsAppUpdateCheckConsent), "unset");
  // With no fallback in the table, a text read gives an empty string.
  EXPECT_EQ(readPrefsText(*store, kPrefsTypographySpecificId), "");
  EXPECT_TRUE(readPrefsBool(*store, kPrefsSearchDefaultIgnoreCase));
  EXPECT_TRUE(readPrefsBool(*store, kPrefsReaderShowVerseNumbers));
  EXPECT_FALSE(readPrefsBool(*store, kPrefsWindowMaximized));
  EXPECT_FALSE(readPrefsBool(*store, kPrefsTourWorkspaceIntroSeen));
}

// Names are matched exactly: "pt" is no match for "pt_BR", and "Spring" with a capital is no match
// for "spring". A number under a text key counts as missing.
TEST_F(PrefsReadTest, StoredTextsOutsideTheEnumerationGiveTheFallback) {
  struct Case {
    const char* json;
    const PrefsKey& key;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"ui.locale": "pt"})", kPrefsUiLocale, "system"},
      {R"({"ui.locale": "pt_BR"})", kPrefsUiLocale, "pt_BR"},
      {R"({"theme.preset": ""})", kPrefsThemePreset, "spring"},
      {R"({"theme.preset": "Spring"})", kPrefsThemePreset, "spring"},
      {R"({"theme.preset": "ink"})", kPrefsThemePreset, "ink"},
      {R"({"theme.appearance": 1})", kPrefsThemeAppearance, "system"},
      {R"({"search.defaultCombine": "phrase"})", kPrefsSearchDefaultCombine, "phrase"},
      {R"({"search.defaultEditionAbbr": "KJV"})", kPrefsSearchDefaultEditionAbbr, "KJV"},
  };
  for (const Case& c : cases) {
    // The temporary store lives until the end of this full expression, so the reference passed to
    // the read stays valid.
    EXPECT_EQ(readPrefsText(*openWith(c.json), c.key), c.expected) << c.json;
  }
  // The text "true" is not converted to a boolean. The key's fallback happens to be true, so the
  // next line stores a real false to show that stored values are used.
  EXPECT_TRUE(readPrefsBool(*openWith(R"({"search.defaultIgnoreCase": "true"})"), kPrefsSearchDefaultIgnoreCase));
  EXPECT_FALSE(readPrefsBool(*openWith(R"({"search.defaultIgnoreCase": false})"), kPrefsSearchDefaultIgnoreCase));
}

}  // namespace
}  // namespace lumenar
