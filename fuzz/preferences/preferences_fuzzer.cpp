// The preferences file, read through the store's own open(): decoding, the
// check for deep nesting, every known key read with every getter, and the
// text written back. The store reads from disk only, so each input is put
// in a file of a private folder, which is emptied after the run (a broken
// file is renamed aside there).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/repositories/prefs_keys.h"
#include "fuzz_input.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / ("lumenar-fuzz-preferences-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const fs::path file = folder() / "settings.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  readExpectingOnlyOwnErrors([&] {
    const auto store = JsonPrefsStore::open(file.string());
    for (const PrefsKey& key : kPrefsKeyTable) {
      store->getString(key.key);
      store->getBool(key.key);
      store->getInt(key.key);
      store->getDouble(key.key);
      readPrefsBool(*store, key);
      readPrefsText(*store, key);
    }
    store->encode();
  });
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  return 0;
}
