#pragma once

// The preferences store that start-up opened on conf/settings.json. Cells that
// watch it read it again when another store takes its place.

#include <memory>

#include "core/state/container.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

inline constexpr auto prefsStoreProvider = makeOverrideOnlyProvider<std::shared_ptr<PrefsStore>>(
    "prefsStoreProvider", "prefsStoreProvider was not overridden at startup.");

}  // namespace lumenar
