#include "features/typographic_profiles/providers/typographic_profiles_provider.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>

#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "core/state/loop_task.h"
#include "core/paths/lumenar_data_path_provider.h"

namespace lumenar {

namespace {

struct LoadOutcome {
  std::vector<TypographicProfile> profiles;
  std::optional<ProfileFileIssue> issue;
  std::exception_ptr error;
};

LoadOutcome loadNow(const std::string& path) {
  LoadOutcome outcome;
  try {
    outcome.profiles = loadTypographicProfilesFile(path, std::chrono::system_clock::now(), outcome.issue);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

}  // namespace

Task<std::vector<TypographicProfile>> TypographicProfilesNotifier::build() {
  // Read afresh: the profiles do not follow a moved data root on their own.
  std::string path = ref().read(lumenarDataPathProvider).typographicProfilesFile();
  auto load = [path = std::move(path)] { return loadNow(path); };
  LoadOutcome outcome = co_await runOnLoop(loop(), std::move(load));
  loadIssue_ = std::move(outcome.issue);
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return std::move(outcome.profiles);
}

void TypographicProfilesNotifier::persistProfiles(const std::vector<TypographicProfile>& profiles,
                                                  std::optional<std::string> path) {
  const std::string target = path ? *path : typographicProfilesOrmaxPath(container());
  // A file the first load could not read and could not move is never
  // replaced silently: it goes aside now, or the change fails.
  keepPendingUnreadableFileAside(loadIssue_, target, std::chrono::system_clock::now());
  saveTypographicProfilesFile(target, profiles);
  setData(profiles);
}

std::optional<std::string> TypographicProfilesNotifier::upsertNow(std::vector<TypographicProfile> list,
                                                                  TypographicProfile profile) {
  std::vector<TypographicProfile> others;
  for (const auto& p : list)
    if (p.id != profile.id) others.push_back(p);
  if (auto message = validateTypographicProfile(profile, others)) return message;

  auto same =
      std::find_if(list.begin(), list.end(), [&](const TypographicProfile& p) { return p.id == profile.id; });
  if (same == list.end()) {
    list.push_back(profile);
  } else {
    *same = profile;
  }
  if (profile.isDefaultForLanguage) {
    for (auto& p : list) {
      if (p.id != profile.id && p.isDefaultForLanguage && p.languageTag == profile.languageTag)
        p = p.copyWith({.isDefaultForLanguage = false});
    }
  }
  persistProfiles(list);
  return std::nullopt;
}

Task<std::optional<std::string>> TypographicProfilesNotifier::upsert(TypographicProfile profile) {
  auto turn = co_await beginOperation();
  std::vector<TypographicProfile> list = co_await awaitState();
  co_return upsertNow(std::move(list), std::move(profile));
}

Task<std::optional<std::string>> TypographicProfilesNotifier::duplicate(std::string id, std::string nameSuffix) {
  auto turn = co_await beginOperation();
  std::vector<TypographicProfile> list = co_await awaitState();
  auto source = std::find_if(list.begin(), list.end(), [&](const TypographicProfile& p) { return p.id == id; });
  if (source == list.end()) co_return std::string("Profile not found");
  TypographicProfile copy = source->copyWith(
      {.id = generateTypographicProfileId(), .name = source->name + nameSuffix, .isDefaultForLanguage = false});
  co_return upsertNow(std::move(list), std::move(copy));
}

Task<void> TypographicProfilesNotifier::deleteProfile(std::string id) {
  auto turn = co_await beginOperation();
  std::vector<TypographicProfile> list = co_await awaitState();
  std::vector<TypographicProfile> remaining;
  for (const auto& p : list)
    if (p.id != id) remaining.push_back(p);
  persistProfiles(remaining);
}

std::string generateTypographicProfileId(RandomBytesSource& source) { return generateProfileId(source); }

std::string typographicProfilesOrmaxPath(Container& container) {
  return container.read(lumenarDataPathProvider).typographicProfilesFile();
}

}  // namespace lumenar
