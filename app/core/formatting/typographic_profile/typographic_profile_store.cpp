#include "core/formatting/typographic_profile/typographic_profile_store.h"

#include <stdexcept>

namespace lumenar {

namespace {

DataRows rowsOf(const std::vector<TypographicProfile>& profiles) {
  DataRows rows;
  rows.reserve(profiles.size());
  for (const auto& p : profiles) rows.push_back(p.toMap());
  return rows;
}

}  // namespace

OrmaxTypographicProfiles OrmaxTypographicProfiles::fromFile(const std::filesystem::path& path) {
  return fromReader(OrmaxReader::fromFile(path));
}

OrmaxTypographicProfiles OrmaxTypographicProfiles::fromReader(OrmaxReader reader) {
  const DataListEnvelope envelope = parseDataListEnvelope(reader, kTypographicProfileListName);
  std::vector<TypographicProfile> profiles;
  profiles.reserve(envelope.rows.size());
  for (std::size_t i = 0; i < envelope.rows.size(); ++i) {
    try {
      profiles.push_back(TypographicProfile::fromMap(envelope.rows[i]));
    } catch (const std::invalid_argument& e) {
      throw OrmaxParseException(profileRowErrorText(kTypographicProfileListName, i, e.what()));
    }
  }
  return OrmaxTypographicProfiles(std::move(reader), std::move(profiles));
}

OrmaxTypographicProfiles OrmaxTypographicProfiles::fromProfiles(std::vector<TypographicProfile> profiles) {
  OrmaxData data = OrmaxData::fromRows(kTypographicProfileListName, rowsOf(profiles));
  return OrmaxTypographicProfiles(std::move(data.reader()), std::move(profiles));
}

void OrmaxTypographicProfiles::updateContent() {
  syncDataListHeader(reader_, kTypographicProfileListName, rowsOf(profiles_));
}

void saveTypographicProfilesFile(const std::string& path, const std::vector<TypographicProfile>& profiles) {
  createProfileFileFolder(path);
  OrmaxTypographicProfiles::fromProfiles(profiles).save(path);
}

std::vector<TypographicProfile> loadTypographicProfilesFile(const std::string& path,
                                                            std::chrono::system_clock::time_point now,
                                                            std::optional<ProfileFileIssue>& issue) {
  return loadOrSeedProfileFile<TypographicProfile>(
      path, [](const std::string& p) { return OrmaxTypographicProfiles::fromFile(p).profiles(); },
      seedTypographicProfiles(), saveTypographicProfilesFile, now, issue);
}

}  // namespace lumenar
