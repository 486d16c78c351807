#pragma once

// The reference profiles stored in conf/db.referenceprofile.ormax. The file is
// only read: once, and again when the data root changes. A missing or broken
// file gives no profiles; the built-in profile is never part of the list.

#include <vector>

#include "core/formatting/reference_profile/reference_profile.h"
#include "core/state/container.h"

namespace lumenar {

Task<std::vector<ReferenceProfile>> loadPersistedReferenceProfiles(Ref& ref);
inline constexpr auto persistedReferenceProfilesProvider = makeAsyncProvider<std::vector<ReferenceProfile>>(
    "persistedReferenceProfilesProvider", &loadPersistedReferenceProfiles);

}  // namespace lumenar
