// l10n_generator <messages folder> <output folder>
//
// Checks the message tables and writes the C++ sources of the message catalog.
// Exits with status 1, after listing every problem, when the tables disagree, so
// that the build stops instead of shipping an empty label.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

#include "l10n/generator/message_catalog_compiler.h"

namespace {

// Writes through a temporary file and a rename; leaves an unchanged file alone
// so that its dependents are not rebuilt.
bool writeIfChanged(const std::filesystem::path& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in.is_open()) {
      const std::string current((std::istreambuf_iterator<char>(in)), {});
      if (current == content) return true;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: l10n_generator <messages folder> <output folder>\n";
    return 2;
  }
  const auto result = lumenar::compileMessageFolder(argv[1]);
  if (!result.errors.empty()) {
    for (const auto& e : result.errors) std::cerr << e << "\n";
    std::cerr << "l10n_generator: the message tables have " << result.errors.size()
              << (result.errors.size() == 1 ? " problem\n" : " problems\n");
    return 1;
  }
  const std::filesystem::path out = argv[2];
  for (const auto& file : lumenar::renderMessageCatalog(result.catalog)) {
    if (!writeIfChanged(out / file.relativePath, file.content)) {
      std::cerr << (out / file.relativePath).string() << ": cannot write the file\n";
      return 1;
    }
  }
  return 0;
}
