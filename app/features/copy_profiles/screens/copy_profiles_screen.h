#pragma once

// The Copy profiles page of the settings dialog: the profile page over copy
// profiles, sorted by name or shortcut; the default profile carries a chip.

#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/copy_profiles/screens/copy_profiles_model.h"
#include "features/typographic_profiles/widgets/profile_table_page.h"

namespace lumenar {

struct CopyProfilesKind {
  static constexpr const auto& provider = copyProfilesProvider;
  static const ProfilePageSetup<CopyProfile, CopyProfileSortColumn>& setup();
};

using CopyProfilesScreen = ProfileTablePage<CopyProfilesKind>;

}  // namespace lumenar
