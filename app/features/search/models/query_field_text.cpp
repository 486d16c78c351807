#include "features/search/models/query_field_text.h"

namespace lumenar {

namespace {

bool isC0OrDelete(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8; 0xC2 only ever
// leads a sequence, so the pair cannot be the tail of another character.
bool isC1At(std::string_view utf8, std::size_t at) {
  return static_cast<unsigned char>(utf8[at]) == 0xC2 && at + 1 < utf8.size() &&
         static_cast<unsigned char>(utf8[at + 1]) >= 0x80 && static_cast<unsigned char>(utf8[at + 1]) <= 0x9F;
}

}  // namespace

std::string controlCharactersAsSpaces(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (isC1At(utf8, at)) {
      text += ' ';
      ++at;
    } else if (isC0OrDelete(static_cast<unsigned char>(utf8[at]))) {
      text += ' ';
    } else {
      text += utf8[at];
    }
  }
  return text;
}

}  // namespace lumenar
