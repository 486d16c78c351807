#include "features/copy_profiles/providers/copy_profiles_provider.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/formatting/copy_assembly.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/state/loop_task.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "core/paths/lumenar_data_path_provider.h"

namespace lumenar {

namespace {

// What the first load found, handed back from the loop turn that read the file.
struct LoadOutcome {
  std::vector<CopyProfile> profiles;
  std::optional<ProfileFileIssue> issue;
  std::exception_ptr error;
};

LoadOutcome loadNow(const std::string& path) {
  LoadOutcome outcome;
  try {
    outcome.profiles = loadCopyProfilesFile(path, std::chrono::system_clock::now(), outcome.issue);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

}  // namespace

Task<std::vector<CopyProfile>> CopyProfilesNotifier::build() {
  // Read afresh: the copy profiles do not follow a moved data root on their own.
  std::string path = ref().read(lumenarDataPathProvider).copyProfilesFile();
  auto load = [path = std::move(path)] { return loadNow(path); };
  LoadOutcome outcome = co_await runOnLoop(loop(), std::move(load));
  loadIssue_ = std::move(outcome.issue);
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return std::move(outcome.profiles);
}

void CopyProfilesNotifier::persistProfiles(const std::vector<CopyProfile>& profiles,
                                           std::optional<std::string> path) {
  const std::string target = path ? *path : copyProfilesOrmaxPath(container());
  // A file the first load could not read and could not move is never
  // replaced silently: it goes aside now, or the change fails.
  keepPendingUnreadableFileAside(loadIssue_, target, std::chrono::system_clock::now());
  saveCopyProfilesFile(target, profiles);
  setData(profiles);
}

std::optional<std::string> CopyProfilesNotifier::upsertNow(std::vector<CopyProfile> list, CopyProfile profile) {
  std::vector<CopyProfile> others;
  for (const auto& p : list)
    if (p.id != profile.id) others.push_back(p);
  if (auto message = validateCopyProfile(profile, others)) return message;

  auto same = std::find_if(list.begin(), list.end(), [&](const CopyProfile& p) { return p.id == profile.id; });
  std::size_t at = static_cast<std::size_t>(same - list.begin());
  if (same == list.end()) {
    list.push_back(profile);
  } else {
    *same = profile;
  }
  if (profile.isDefault) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (i != at && list[i].isDefault) list[i] = list[i].copyWith({.isDefault = false});
  }
  persistProfiles(list);
  return std::nullopt;
}

Task<std::optional<std::string>> CopyProfilesNotifier::upsert(CopyProfile profile) {
  auto turn = co_await beginOperation();
  std::vector<CopyProfile> list = co_await awaitState();
  co_return upsertNow(std::move(list), std::move(profile));
}

Task<std::optional<std::string>> CopyProfilesNotifier::duplicate(std::string id, std::string nameSuffix) {
  auto turn = co_await beginOperation();
  std::vector<CopyProfile> list = co_await awaitState();
  auto source = std::find_if(list.begin(), list.end(), [&](const CopyProfile& p) { return p.id == id; });
  if (source == list.end()) co_return std::string("Profile not found");
  CopyProfile copy = source->copyWith({.id = generateCopyProfileId(),
                                       .name = source->name + nameSuffix,
                                       .isDefault = false,
                                       .shortcut1 = CopyShortcutChord{},
                                       .shortcut2 = CopyShortcutChord{}});
  co_return upsertNow(std::move(list), std::move(copy));
}

Task<std::optional<std::string>> CopyProfilesNotifier::deleteProfile(std::string id) {
  auto turn = co_await beginOperation();
  std::vector<CopyProfile> list = co_await awaitState();
  auto target = std::find_if(list.begin(), list.end(), [&](const CopyProfile& p) { return p.id == id; });
  if (target == list.end()) co_return std::string("Profile not found");
  if (target->isDefault && list.size() >= 2) co_return std::string("Cannot delete the default copy profile");
  std::vector<CopyProfile> remaining;
  for (const auto& p : list)
    if (p.id != id) remaining.push_back(p);
  if (remaining.empty()) co_return std::string("Cannot delete the last copy profile");
  persistProfiles(remaining);
  co_return std::nullopt;
}

std::string generateCopyProfileId(RandomBytesSource& source) { return generateProfileId(source); }

std::string copyProfilesOrmaxPath(Container& container) {
  return container.read(lumenarDataPathProvider).copyProfilesFile();
}

CopyProfile computeResolvedDefaultCopyProfile(Ref& ref) {
  const AsyncValue<std::vector<CopyProfile>> profiles = ref.watch(copyProfilesProvider);
  const std::vector<CopyProfile>* list = profiles.valueOrNull();
  if (list == nullptr || list->empty()) return builtinDefaultCopyProfile();
  for (const auto& p : *list)
    if (p.isDefault) return p;
  return list->front();
}

ReferenceProfile computeCopyReferenceProfile(Ref& ref, const CopyReferenceProfileKey& key) {
  const AsyncValue<std::vector<ReferenceProfile>> stored = ref.watch(persistedReferenceProfilesProvider);
  static const std::vector<ReferenceProfile> kNone;
  const std::vector<ReferenceProfile>* list = stored.hasError() ? nullptr : stored.valueOrNull();
  return resolveReferenceProfileForCopy(key.copyProfile, list ? *list : kNone, key.typographicProfile);
}

}  // namespace lumenar
