/*
 * Binds the generic profile-list save and load to TypographicProfileCodec, so callers use plain
 * functions instead of templates. Both forward their arguments unchanged; the load passes `issue`
 * by reference for loadProfileListFile to fill.
 */
#include "core/formatting/typographic_profile/typographic_profile_store.h"

namespace lumenar {

void saveTypographicProfilesFile(const std::string& path, const std::vector<TypographicProfile>& profiles) {
  saveProfileListFile<TypographicProfileCodec>(path, profiles);
}

std::vector<TypographicProfile> loadTypographicProfilesFile(const std::string& path,
                                                            std::chrono::system_clock::time_point now,
                                                            std::optional<ProfileFileIssue>& issue) {
  return loadProfileListFile<TypographicProfileCodec>(path, now, issue);
}

}  // namespace lumenar
