#include "fuzz_input.h"

#include <unistd.h>

#include <fstream>

#include "core/base/utf16.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

// In memory where the system has a place for it: the writers under test sync
// what they write, and a disk's syncs would take most of each input's time.
fs::path scratchBase() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

const fs::path& scratchFolder() {
  static const fs::path folder = [] {
    fs::path p = scratchBase() / ("lumenar-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

}  // namespace

OrmaxReader parseFuzzDocument(std::string_view bytes) {
  requireValidUtf8(bytes);
  return OrmaxReader::parse(std::string(bytes));
}

std::optional<std::u16string> fuzzTypedText(std::string_view bytes) {
  if (findInvalidUtf8(bytes)) return std::nullopt;
  return utf8ToUtf16(bytes);
}

fs::path writeFuzzScratchFile(const std::string& name, std::string_view bytes) {
  const fs::path file = scratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

void clearFuzzScratch() {
  for (const auto& entry : fs::directory_iterator(scratchFolder())) fs::remove_all(entry.path());
}

}  // namespace lumenar
