#pragma once

// The Typographic profiles page of the settings dialog: the profile page
// over typographic profiles, sorted by language or name; a profile that is
// its language's default carries a chip naming the language.

#include <optional>
#include <string>
#include <vector>

#include "core/formatting/typographic_profile/typographic_profile.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/screens/typographic_profiles_model.h"
#include "features/typographic_profiles/widgets/profile_table_page.h"

namespace lumenar {

struct TypographicProfilesKind {
  static constexpr const auto& provider = typographicProfilesProvider;
  static const ProfilePageSetup<TypographicProfile, ProfileSortColumn>& setup();
};

using TypographicProfilesScreen = ProfileTablePage<TypographicProfilesKind>;

}  // namespace lumenar
