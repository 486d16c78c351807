#pragma once

// The data root as start-up resolved it, with the paths of the folders and
// files that the subsystems keep there. The getters only build text: they
// check nothing on disk and create nothing.

#include <string>

namespace lumenar {

struct LumenarDataPath {
  std::string root;

  static LumenarDataPath fromRoot(std::string root);

  std::string bibles() const;
  std::string conf() const;
  std::string cache() const;
  std::string searchIndexDir() const;
  std::string trackers() const;
  std::string settingsFile() const;
  std::string copyProfilesFile() const;
  std::string typographicProfilesFile() const;
  std::string referenceProfilesFile() const;

  bool operator==(const LumenarDataPath&) const = default;
};

}  // namespace lumenar
