// The preferences file, read through the store's own open(): decoding, the
// check for deep nesting, every known key read with every getter, and the
// text written back. The store reads from disk only, and renames a broken
// file aside, so each input goes through a scratch file.

#include <cstddef>
#include <cstdint>

#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/repositories/prefs_keys.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto file = writeFuzzScratchFile("settings.json", fuzzBytes(data, size));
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
  clearFuzzScratch();
  return 0;
}
