#include "fuzz_input.h"

#include "core/base/utf16.h"

namespace lumenar {

OrmaxReader parseFuzzDocument(std::string_view bytes) {
  requireValidUtf8(bytes);
  return OrmaxReader::parse(std::string(bytes));
}

std::optional<std::u16string> fuzzTypedText(std::string_view bytes) {
  if (findInvalidUtf8(bytes)) return std::nullopt;
  return utf8ToUtf16(bytes);
}

}  // namespace lumenar
