#pragma once

// The typographic profiles of the data folder, owned by one notifier: loaded
// from conf/db.typographicprofile.ormax on first use (seeded with the three
// seed profiles when the file is missing), and written whole on every
// accepted change (see ProfileListNotifier).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/profile_id.h"
#include "core/formatting/profile_list_notifier.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "core/state/container.h"

namespace lumenar {

// A file that cannot be read does not fail the first load: the list is the
// seeds, written in its place. upsert refuses with
// validateTypographicProfile's message; a profile that is the default for its
// language takes the flag from every other profile of exactly the same
// language tag. duplicate stores the copy with no default flag.
class TypographicProfilesNotifier : public ProfileListNotifier<TypographicProfileCodec> {
 public:
  // Removes every profile with that id; nothing is refused, the last and the
  // default profiles included. (delete is a keyword.)
  Task<void> deleteProfile(std::string id);

 private:
  std::string profilesFile() override;
  std::optional<std::string> refusal(const TypographicProfile& profile, const List& others) const override;
  void yieldDefault(List& list, std::size_t at) const override;
  TypographicProfile duplicateOf(const TypographicProfile& source, std::string id, std::string name) const override;
};

inline constexpr auto typographicProfilesProvider =
    makeNotifierProvider<TypographicProfilesNotifier>("typographicProfilesProvider");

// 32 lower-case hexadecimal digits from 16 secure random bytes.
std::string generateTypographicProfileId(RandomBytesSource& source = systemRandomSource());

// LumenarDataPath::typographicProfilesFile of the live data root.
std::string typographicProfilesOrmaxPath(Container& container);

}  // namespace lumenar
