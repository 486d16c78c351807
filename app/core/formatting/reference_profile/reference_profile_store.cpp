#include "core/formatting/reference_profile/reference_profile_store.h"

#include <stdexcept>

#include "core/formatting/profile_file.h"
#include "core/ormax/ormax_data.h"

namespace lumenar {

OrmaxReferenceProfiles OrmaxReferenceProfiles::fromFile(const std::filesystem::path& path) {
  return fromReader(OrmaxReader::fromFile(path));
}

OrmaxReferenceProfiles OrmaxReferenceProfiles::fromReader(OrmaxReader reader) {
  const DataListEnvelope envelope = parseDataListEnvelope(reader, kReferenceProfileListName);
  std::vector<ReferenceProfile> profiles;
  profiles.reserve(envelope.rows.size());
  for (std::size_t i = 0; i < envelope.rows.size(); ++i) {
    try {
      profiles.push_back(ReferenceProfile::fromJson(envelope.rows[i]));
    } catch (const std::invalid_argument& e) {
      throw OrmaxParseException(profileRowErrorText(kReferenceProfileListName, i, e.what()));
    }
  }
  return OrmaxReferenceProfiles(std::move(reader), std::move(profiles));
}

std::vector<ReferenceProfile> loadReferenceProfilesFile(const std::string& path) {
  if (!profileFileExists(path)) return {};
  try {
    return OrmaxReferenceProfiles::fromFile(path).profiles();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace lumenar
