/*
 * Supplies the copy-profile rules that ProfileListNotifier asks for through its overrides, such as
 * the file, the refusal and the default flag, and adds deletion. Beside the notifier, two computed
 * values watch the stored lists and pick the default copy profile and the reference profile of a
 * copy, each with a fallback while its list is not there.
 */
#include "features/copy_profiles/providers/copy_profiles_provider.h"

#include <algorithm>

#include "core/formatting/copy_assembly.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"

namespace lumenar {

std::string CopyProfilesNotifier::profilesFile() { return copyProfilesOrmaxPath(container()); }

std::optional<std::string> CopyProfilesNotifier::refusal(const CopyProfile& profile, const List& others) const {
  return validateCopyProfile(profile, others);
}

// Leaves one default once the profile at this index claims the flag. With flags yes, no, yes and
// at = 2 the list becomes no, no, yes; if the profile at that index is not default, nothing
// changes.
void CopyProfilesNotifier::yieldDefault(List& list, std::size_t at) const {
  if (!list[at].isDefault) return;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (i != at && list[i].isDefault) list[i] = list[i].copyWith({.isDefault = false});
}

CopyProfile CopyProfilesNotifier::duplicateOf(const CopyProfile& source, std::string id, std::string name) const {
  // The chords are emptied so that the copy does not claim the same keys as its source.
  return source.copyWith({.id = std::move(id),
                          .name = std::move(name),
                          .isDefault = false,
                          .shortcut1 = CopyShortcutChord{},
                          .shortcut2 = CopyShortcutChord{}});
}

Task<std::optional<std::string>> CopyProfilesNotifier::deleteProfile(std::string id) {
  auto turn = co_await beginOperation();
  const List list = co_await listToChange();
  auto target = std::find_if(list.begin(), list.end(), [&](const CopyProfile& p) { return p.id == id; });
  if (target == list.end()) co_return std::string("Profile not found");
  // A lone default profile passes this test and is refused below as the last one instead.
  if (target->isDefault && list.size() >= 2) co_return std::string("Cannot delete the default copy profile");
  // Every entry with the id goes, so a list of two non-default entries sharing one id becomes
  // empty here and is refused before anything is written.
  const List remaining = withoutId(list, id);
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
  // An errored state counts as no list, whatever valueOrNull would give.
  const std::vector<ReferenceProfile>* list = stored.hasError() ? nullptr : stored.valueOrNull();
  return resolveReferenceProfileForCopy(key.copyProfile, list ? *list : kNone, key.typographicProfile);
}

}  // namespace lumenar
