#pragma once

// The preferences store of this run. Start-up fixes it to the store opened on
// conf/settings.json; it never changes afterwards, so a cell that depends only
// on it computes once.

#include <memory>

#include "core/state/container.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

inline constexpr auto prefsStoreProvider = makeOverrideOnlyProvider<std::shared_ptr<PrefsStore>>(
    "prefsStoreProvider", "prefsStoreProvider was not overridden at startup.");

}  // namespace lumenar
