/*
 * Binds the shared profile list load and save to CopyProfileCodec, which supplies the row
 * conversion, the seed list and the single-default rule, so both directions use the same file
 * format.
 */
#include "core/formatting/copy_profile/copy_profile_store.h"

namespace lumenar {

std::vector<CopyProfile> copyProfilesFallback() { return {builtinDefaultCopyProfile()}; }

void saveCopyProfilesFile(const std::string& path, const std::vector<CopyProfile>& profiles) {
  saveProfileListFile<CopyProfileCodec>(path, profiles);
}

std::vector<CopyProfile> loadCopyProfilesFile(const std::string& path, std::chrono::system_clock::time_point now,
                                              std::optional<ProfileFileIssue>& issue) {
  return loadProfileListFile<CopyProfileCodec>(path, now, issue);
}

}  // namespace lumenar
