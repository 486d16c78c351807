/*
 * Checks the cells for the data path and the preferences store, which have no value of their own
 * and must be overridden when the container is built. Reading one without an override throws a
 * StateError that names it.
 */
#include <gtest/gtest.h>

#include "features/settings/cell_test_support.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// Uses watch, so a new data path makes this value be computed again: /data gives /data/conf, then
// /moved gives /moved/conf.
constexpr auto confOfRootProvider = makeProvider<std::string>(
    "confOfRootProvider", [](Ref& ref) { return ref.watch(lumenarDataPathProvider).conf(); });

TEST(SettingsProviders, ReadingAnUnfixedCellFailsWithItsMessage) {
  ManualEventLoop loop;
  Container container(loop);
  try {
    container.read(lumenarDataPathProvider);
    // Reached only when the read did not throw; without it such a read would pass unnoticed.
    FAIL() << "read an unfixed data path";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "lumenarDataPathProvider was not overridden at startup.");
  }
  try {
    container.read(prefsStoreProvider);
    FAIL() << "read an unfixed store";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "prefsStoreProvider was not overridden at startup.");
  }
}

TEST(SettingsProviders, WatchersFollowANewValue) {
  TempFolder folder;
  ManualEventLoop loop;
  std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder.path("conf/settings.json"));
  Container container(loop, {overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot("/data")),
                             overrideWith(prefsStoreProvider, store)});
  EXPECT_EQ(container.read(confOfRootProvider), "/data/conf");
  // Compares pointers: the cell hands out the very store it was given.
  EXPECT_EQ(container.read(prefsStoreProvider), store);

  container.setOverride(lumenarDataPathProvider, LumenarDataPath::fromRoot("/moved"));
  EXPECT_EQ(container.read(confOfRootProvider), "/moved/conf");
}

}  // namespace
}  // namespace lumenar
