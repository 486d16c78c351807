#include "core/paths/lumenar_data_paths.h"

namespace lumenar {

std::string LumenarDataPaths::join(const std::string& root, const std::string& name) {
  return root + "/" + name;
}

}  // namespace lumenar
