#pragma once

#include <string>

namespace lumenar {

// Path building shared by everything that names a file under the data root.
struct LumenarDataPaths {
  // root + "/" + name: no normalisation, no check on disk.
  static std::string join(const std::string& root, const std::string& name);
};

}  // namespace lumenar
