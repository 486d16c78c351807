/*
 * Loads profiles through OrmaxReferenceProfiles and returns an empty list in place of any
 * std::exception thrown by that load.
 */
#include "core/formatting/reference_profile/reference_profile_store.h"

#include <exception>

namespace lumenar {

std::vector<ReferenceProfile> loadReferenceProfilesFile(const std::string& path) {
  if (!profileFileExists(path)) return {};
  try {
    return OrmaxReferenceProfiles::fromFile(path).profiles();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace lumenar
