/*
 * Keeps the typography choice in the preferences store and in the notifier's state. build reads
 * the store; each setter waits for its turn from beginOperation, writes the store and publishes
 * with setData. The turn is a local, so it is held until the setter's coroutine ends.
 */
#include "features/typographic_profiles/providers/typography_runtime_prefs_provider.h"

#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

Task<TypographyRuntimePrefs> TypographyRuntimePrefsNotifier::build() {
  const std::shared_ptr<PrefsStore> store = ref().watch(prefsStoreProvider);
  TypographyRuntimePrefs prefs;
  prefs.automatic = store->getBool(kPrefsTypographyAutomatic.key).value_or(true);
  prefs.specificId = store->getString(kPrefsTypographySpecificId.key);
  co_return prefs;
}

Task<void> TypographyRuntimePrefsNotifier::setSpecificProfile(std::string id) {
  auto turn = co_await beginOperation();
  const std::shared_ptr<PrefsStore> store = container().read(prefsStoreProvider);
  store->setBool(kPrefsTypographyAutomatic.key, false);
  store->setString(kPrefsTypographySpecificId.key, id);
  setData(TypographyRuntimePrefs{false, std::move(id)});
}

Task<void> TypographyRuntimePrefsNotifier::setAutomatic() {
  auto turn = co_await beginOperation();
  // The published value replaces the whole state, so the id has to be carried over from the
  // current one.
  const TypographyRuntimePrefs current = co_await awaitState();
  const std::shared_ptr<PrefsStore> store = container().read(prefsStoreProvider);
  store->setBool(kPrefsTypographyAutomatic.key, true);
  setData(TypographyRuntimePrefs{true, current.specificId});
}

}  // namespace lumenar
