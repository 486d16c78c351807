/*
 * Joins two path parts with one slash; an empty root therefore gives "/name", an absolute path.
 */
#include "core/paths/lumenar_data_paths.h"

namespace lumenar {

std::string LumenarDataPaths::join(std::string_view root, std::string_view name) {
  std::string out;
  out.reserve(root.size() + 1 + name.size());
  out.append(root);
  out += '/';
  out.append(name);
  return out;
}

}  // namespace lumenar
