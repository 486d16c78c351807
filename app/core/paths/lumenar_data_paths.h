#pragma once

#include <string>
#include <string_view>

namespace lumenar {

// The path joiner behind every data-root path.
struct LumenarDataPaths {
  // `root`, "/", `name`, with nothing else done: a root that ends with a slash
  // gives a double slash.
  static std::string join(std::string_view root, std::string_view name);
};

}  // namespace lumenar
