// The settings store's round trip: a settings file as found (the input's
// first part), then up to eight changes as the program makes them (the rest
// picks each one: a known key or another, a text, a flag, an integer, a real
// or a removal). Every change writes the whole file, and what was written must
// read back as the store held it: the same text when encoded again, and the
// same answer from every getter for every key touched and every known key,
// whether the file is opened or only peeked at.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "core/base/utf16.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/repositories/prefs_keys.h"
#include "fuzz_input.h"

namespace {

using namespace lumenar;

constexpr int kMostChanges = 8;

// The program writes only UTF-8 texts and finite reals; the store refuses
// the rest with an error of its own, which is no round trip to check.
void change(JsonPrefsStore& store, FuzzedDataProvider& input, std::set<std::string>& touched) {
  const auto pick = input.ConsumeIntegralInRange<std::size_t>(0, kPrefsKeyTable.size());
  const std::string key = pick < kPrefsKeyTable.size() ? std::string(kPrefsKeyTable[pick].key)
                                                       : input.ConsumeRandomLengthString(24);
  if (findInvalidUtf8(key)) return;
  touched.insert(key);
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: {
      const std::string text = input.ConsumeRandomLengthString(64);
      if (!findInvalidUtf8(text)) store.setString(key, text);
      break;
    }
    case 1:
      store.setBool(key, input.ConsumeBool());
      break;
    case 2:
      store.setInt(key, input.ConsumeIntegral<std::int64_t>());
      break;
    case 3: {
      const double real = input.ConsumeFloatingPoint<double>();
      if (std::isfinite(real)) store.setDouble(key, real);
      break;
    }
    default:
      store.remove(key);
  }
}

template <class Value>
void expectSame(const std::string& key, const char* getter, const Value& held, const Value& read) {
  if (held != read) throw LogicError("The setting \"" + key + "\" reads back otherwise through " + getter);
}

void expectSameAnswers(const PrefsStore& held, const PrefsStore& read, const std::string& key) {
  expectSame(key, "getString", held.getString(key), read.getString(key));
  expectSame(key, "getBool", held.getBool(key), read.getBool(key));
  expectSame(key, "getInt", held.getInt(key), read.getInt(key));
  expectSame(key, "getDouble", held.getDouble(key), read.getDouble(key));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string file = writeFuzzScratchFile("settings.json", input.ConsumeRandomLengthString()).string();
  const auto store = JsonPrefsStore::open(file);
  std::set<std::string> touched;
  for (const PrefsKey& known : kPrefsKeyTable) touched.insert(std::string(known.key));
  // A few changes show what many do, and each one writes the whole file.
  for (int i = 0; i < kMostChanges && input.remaining_bytes() > 0; ++i) change(*store, input, touched);
  // One change at least, so that the file is written.
  store->setBool("fuzz.written", true);

  const auto reopened = JsonPrefsStore::open(file);
  const auto peeked = JsonPrefsStore::peek(file);
  for (const JsonPrefsStore* read : {static_cast<const JsonPrefsStore*>(reopened.get()), peeked.get()}) {
    if (read->encode() != store->encode()) throw LogicError("The settings written read back as another file:\n" + read->encode());
    for (const std::string& key : touched) expectSameAnswers(*store, *read, key);
  }
  clearFuzzScratch();
  return 0;
}
