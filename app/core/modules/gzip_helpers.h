#pragma once

// Unpacking a downloaded module: gzip, then strict UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumenar {

struct ModuleGzip {
  // The text of one or more gzip members. Throws FormatException for data
  // that is not gzip, is damaged or truncated ("Invalid gzip data: <reason>"),
  // unpacks to more than `maxBytes` bytes ("Unpacked module exceeds <n>
  // bytes"), or is not valid UTF-8.
  static std::string decompressUtf8(std::string_view bytes, std::int64_t maxBytes);
};

}  // namespace lumenar
