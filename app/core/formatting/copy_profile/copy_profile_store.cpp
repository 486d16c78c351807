#include "core/formatting/copy_profile/copy_profile_store.h"

namespace lumenar {

namespace {

DataRows rowsOf(const std::vector<CopyProfile>& profiles) {
  DataRows rows;
  rows.reserve(profiles.size());
  for (const auto& p : profiles) rows.push_back(p.toMap());
  return rows;
}

}  // namespace

OrmaxCopyProfiles OrmaxCopyProfiles::fromFile(const std::filesystem::path& path) {
  return fromReader(OrmaxReader::fromFile(path));
}

OrmaxCopyProfiles OrmaxCopyProfiles::fromReader(OrmaxReader reader) {
  const DataListEnvelope envelope = parseDataListEnvelope(reader, kCopyProfileListName);
  std::vector<CopyProfile> profiles;
  profiles.reserve(envelope.rows.size());
  for (const auto& row : envelope.rows) profiles.push_back(CopyProfile::fromMap(row));
  return OrmaxCopyProfiles(std::move(reader), std::move(profiles));
}

OrmaxCopyProfiles OrmaxCopyProfiles::fromProfiles(std::vector<CopyProfile> profiles) {
  OrmaxData data = OrmaxData::fromRows(kCopyProfileListName, rowsOf(profiles));
  return OrmaxCopyProfiles(std::move(data.reader()), std::move(profiles));
}

void OrmaxCopyProfiles::updateContent() { syncDataListHeader(reader_, kCopyProfileListName, rowsOf(profiles_)); }

void saveCopyProfilesFile(const std::string& path, const std::vector<CopyProfile>& profiles) {
  createProfileFileFolder(path);
  OrmaxCopyProfiles::fromProfiles(profiles).save(path);
}

std::vector<CopyProfile> copyProfilesFallback() { return {builtinDefaultCopyProfile()}; }

std::vector<CopyProfile> loadCopyProfilesFile(const std::string& path, std::chrono::system_clock::time_point now,
                                              std::optional<ProfileFileIssue>& issue) {
  return loadOrSeedProfileFile<CopyProfile>(
      path,
      [](const std::string& p) { return applyCopyProfileDefaults(OrmaxCopyProfiles::fromFile(p).profiles()); },
      copyProfilesFallback(), saveCopyProfilesFile, now, issue);
}

}  // namespace lumenar
