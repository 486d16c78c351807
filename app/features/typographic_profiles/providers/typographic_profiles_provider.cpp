/*
 * Supplies what is particular to typographic profiles to the shared list notifier: the file path,
 * the check of a profile, the handling of default flags and the making of copies. The path comes
 * from the data path provider through the notifier's container. Deleting is written out here as
 * its own operation.
 */
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"

#include "core/paths/lumenar_data_path_provider.h"

namespace lumenar {

std::string TypographicProfilesNotifier::profilesFile() { return typographicProfilesOrmaxPath(container()); }

std::optional<std::string> TypographicProfilesNotifier::refusal(const TypographicProfile& profile,
                                                                const List& others) const {
  return validateTypographicProfile(profile, others);
}

void TypographicProfilesNotifier::yieldDefault(List& list, std::size_t at) const {
  if (!list[at].isDefaultForLanguage) return;
  // Profiles are matched by id, not by position, so an entry sharing this id keeps its flag.
  const std::string id = list[at].id;
  const std::string languageTag = list[at].languageTag;
  for (auto& p : list) {
    if (p.id != id && p.isDefaultForLanguage && p.languageTag == languageTag)
      p = p.copyWith({.isDefaultForLanguage = false});
  }
}

TypographicProfile TypographicProfilesNotifier::duplicateOf(const TypographicProfile& source, std::string id,
                                                            std::string name) const {
  // The flag is cleared so that the copy does not become a second default beside its source.
  return source.copyWith({.id = std::move(id), .name = std::move(name), .isDefaultForLanguage = false});
}

Task<void> TypographicProfilesNotifier::deleteProfile(std::string id) {
  // The turn is held until the coroutine ends, so it covers both reading and writing the list. An
  // unknown id still writes the list.
  auto turn = co_await beginOperation();
  const List list = co_await listToChange();
  persistProfiles(withoutId(list, id));
}

std::string generateTypographicProfileId(RandomBytesSource& source) { return generateProfileId(source); }

std::string typographicProfilesOrmaxPath(Container& container) {
  return container.read(lumenarDataPathProvider).typographicProfilesFile();
}

}  // namespace lumenar
