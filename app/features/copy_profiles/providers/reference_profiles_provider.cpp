/*
 * Takes the file's path from the watched data path and reads it in a loop task, which owns its
 * copy of the path.
 */
#include "features/copy_profiles/providers/reference_profiles_provider.h"

#include "core/formatting/reference_profile/reference_profile_store.h"
#include "core/state/loop_task.h"
#include "core/paths/lumenar_data_path_provider.h"

namespace lumenar {

Task<std::vector<ReferenceProfile>> loadPersistedReferenceProfiles(Ref& ref) {
  std::string path = ref.watch(lumenarDataPathProvider).referenceProfilesFile();
  return runOnLoop(ref.loop(), [path = std::move(path)] { return loadReferenceProfilesFile(path); });
}

}  // namespace lumenar
