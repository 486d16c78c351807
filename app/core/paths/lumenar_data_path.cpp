/*
 * Builds the data folder's paths as text, joining fixed names to the stored root on each call, so
 * replacing the root changes each path at once. The search index is placed through cache() and the
 * settings and profile files through conf(), which means renaming either folder moves what lies
 * under it too.
 */
#include "core/paths/lumenar_data_path.h"

#include <utility>

#include "core/paths/lumenar_data_paths.h"

namespace lumenar {

LumenarDataPath LumenarDataPath::fromRoot(std::string root) {
  // The root is kept exactly as given, so a trailing slash shows up doubled in the derived paths.
  return LumenarDataPath{std::move(root)};
}

std::string LumenarDataPath::bibles() const { return LumenarDataPaths::join(root, "bibles"); }
std::string LumenarDataPath::conf() const { return LumenarDataPaths::join(root, "conf"); }
std::string LumenarDataPath::cache() const { return LumenarDataPaths::join(root, "cache"); }
std::string LumenarDataPath::searchIndexDir() const {
  return LumenarDataPaths::join(cache(), "search-index");
}
std::string LumenarDataPath::trackers() const { return LumenarDataPaths::join(root, "trackers"); }
std::string LumenarDataPath::settingsFile() const {
  return LumenarDataPaths::join(conf(), "settings.json");
}
std::string LumenarDataPath::copyProfilesFile() const {
  return LumenarDataPaths::join(conf(), "db.copyprofile.ormax");
}
std::string LumenarDataPath::typographicProfilesFile() const {
  return LumenarDataPaths::join(conf(), "db.typographicprofile.ormax");
}
std::string LumenarDataPath::referenceProfilesFile() const {
  return LumenarDataPaths::join(conf(), "db.referenceprofile.ormax");
}

}  // namespace lumenar
