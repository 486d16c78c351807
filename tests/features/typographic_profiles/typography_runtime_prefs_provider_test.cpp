/*
 * These tests cover the stored choice between automatic typography and one specific profile. Each
 * container gets its store through an override of prefsStoreProvider, and value() loads the cell
 * and returns the result. A store in memory serves for odd values and failing writes, while the
 * JSON store shows what is really left in the file. The choice lives under two keys,
 * typography.automatic as a bool and typography.specificId as a string, and a change must reach
 * the store before the cell takes it on.
 */
#include "features/typographic_profiles/providers/typography_runtime_prefs_provider.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "features/settings/cell_test_support.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::errorOf;
using testing::settle;

// Keeps values in memory; can be made to fail its writes.
class MemoryPrefsStore final : public PrefsStore {
 public:
  // Strings and bools are kept in separate maps, so a key stored as one kind reads as absent when
  // asked for as the other.
  std::optional<std::string> getString(std::string_view key) const override {
    auto it = strings.find(std::string(key));
    return it == strings.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::optional<bool> getBool(std::string_view key) const override {
    auto it = bools.find(std::string(key));
    return it == bools.end() ? std::nullopt : std::optional<bool>(it->second);
  }
  std::optional<std::int64_t> getInt(std::string_view) const override { return std::nullopt; }
  std::optional<double> getDouble(std::string_view) const override { return std::nullopt; }
  bool setString(std::string_view key, std::string value) override {
    // The map changes before write() can throw, so after a failed write it already holds the new
    // value. The failure test therefore looks at the value of the cell, not at the store.
    strings[std::string(key)] = std::move(value);
    return write();
  }
  bool setBool(std::string_view key, bool value) override {
    bools[std::string(key)] = value;
    return write();
  }
  // Numbers are not kept, but the call still passes through write() so that failWrites affects it
  // as well.
  bool setInt(std::string_view, std::int64_t) override { return write(); }
  bool setDouble(std::string_view, double) override { return write(); }
  bool remove(std::string_view) override { return write(); }

  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
  bool failWrites = false;

 private:
  bool write() {
    if (failWrites) throw std::runtime_error("settings.json: No space left on device");
    return true;
  }
};

class TypographyRuntimePrefsCell : public ::testing::Test {
 protected:
  // The pointer is shared so that a test can go on changing the store, for instance its
  // failWrites, while the container uses it.
  std::unique_ptr<Container> open(std::shared_ptr<PrefsStore> store) {
    return std::make_unique<Container>(loop, std::vector<Override>{overrideWith(prefsStoreProvider, std::move(store))});
  }
  // The first read starts the load, draining the loop completes it, and the second read takes the
  // result. Calling it again on a loaded cell returns the current value.
  TypographyRuntimePrefs value(Container& c) {
    c.read(typographyRuntimePrefsProvider);
    loop.drain();
    return c.read(typographyRuntimePrefsProvider).value();
  }

  ManualEventLoop loop;
};

TEST_F(TypographyRuntimePrefsCell, ReadsTheStoredChoiceWithItsDefaults) {
  auto empty = std::make_shared<MemoryPrefsStore>();
  auto container = open(empty);
  EXPECT_EQ(value(*container), (TypographyRuntimePrefs{true, std::nullopt}));

  // Values of the wrong kind count as absent.
  auto odd = std::make_shared<MemoryPrefsStore>();
  // The text "false" must not turn automatic off, since a string is no bool, and a bool under the
  // id key gives no id.
  odd->strings["typography.automatic"] = "false";
  odd->bools["typography.specificId"] = true;
  // The temporary container lives until the end of this statement, which is enough because value()
  // returns a copy.
  EXPECT_EQ(value(*open(odd)), (TypographyRuntimePrefs{true, std::nullopt}));

  auto chosen = std::make_shared<MemoryPrefsStore>();
  chosen->bools["typography.automatic"] = false;
  chosen->strings["typography.specificId"] = "abc";
  EXPECT_EQ(value(*open(chosen)), (TypographyRuntimePrefs{false, "abc"}));

  // A new store is read again.
  container->setOverride(prefsStoreProvider, std::shared_ptr<PrefsStore>(chosen));
  // This container had already loaded the defaults from the empty store; replacing the override
  // must drop that result.
  EXPECT_EQ(value(*container), (TypographyRuntimePrefs{false, "abc"}));
}

TEST_F(TypographyRuntimePrefsCell, GoingBackToAutomaticKeepsTheSpecificId) {
  TempFolder folder;
  auto store = JsonPrefsStore::open(folder.path("conf/settings.json"));
  auto container = open(store);
  auto& notifier = container->notifier(typographyRuntimePrefsProvider);
  ASSERT_FALSE(settle(loop, notifier.setSpecificProfile("b980a87e3d4c4ab6b26f386077235056")).hasError());
  EXPECT_EQ(value(*container), (TypographyRuntimePrefs{false, "b980a87e3d4c4ab6b26f386077235056"}));
  ASSERT_FALSE(settle(loop, notifier.setAutomatic()).hasError());
  // Only the flag goes back. The id stays, so the profile chosen earlier is still known while
  // automatic is on.
  EXPECT_EQ(value(*container), (TypographyRuntimePrefs{true, "b980a87e3d4c4ab6b26f386077235056"}));

  // A second store opened on the same path reads the file, so the checks do not rest on what the
  // first store holds in memory.
  auto reopened = JsonPrefsStore::open(folder.path("conf/settings.json"));
  EXPECT_EQ(reopened->getBool("typography.automatic"), true);
  EXPECT_EQ(reopened->getString("typography.specificId"), "b980a87e3d4c4ab6b26f386077235056");
}

TEST_F(TypographyRuntimePrefsCell, AFailedWriteFailsTheChangeBeforeTheValueChanges) {
  auto store = std::make_shared<MemoryPrefsStore>();
  auto container = open(store);
  ASSERT_EQ(value(*container), (TypographyRuntimePrefs{true, std::nullopt}));
  // Set after the first load, so that only the changes meet the failing store.
  store->failWrites = true;
  auto& notifier = container->notifier(typographyRuntimePrefsProvider);
  EXPECT_EQ(errorOf(settle(loop, notifier.setSpecificProfile("x"))), "settings.json: No space left on device");
  EXPECT_EQ(value(*container), (TypographyRuntimePrefs{true, std::nullopt}));
  // The cell is already automatic here, yet the call still fails, so the store is written even
  // when the value would stay the same.
  EXPECT_EQ(errorOf(settle(loop, notifier.setAutomatic())), "settings.json: No space left on device");
}

}  // namespace
}  // namespace lumenar
