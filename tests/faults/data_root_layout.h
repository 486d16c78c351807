#pragma once

// A data root with the folders that every start makes, for the fault tests'
// writers.

#include <filesystem>
#include <string>

#include "core/paths/lumenar_data_path.h"

namespace lumenar::faults {

inline LumenarDataPath makeDataRootLayout(const std::string& root) {
  const LumenarDataPath data = LumenarDataPath::fromRoot(root);
  for (const std::string& folder : {data.bibles(), data.conf(), data.trackers(), data.searchIndexDir()}) {
    std::filesystem::create_directories(folder);
  }
  return data;
}

}  // namespace lumenar::faults
