#include "core/ormax/ormax_text.h"

#include "core/base/utf16.h"


namespace lumenar {

namespace {

// The start of the code point that ends just before `end`; `end` when the bytes
// before it do not end in a well-formed sequence.
std::size_t previousCodePointStart(std::string_view text, std::size_t end) {
  std::size_t start = end;
  int back = 0;
  while (start > 0 && back < 4) {
    --start;
    ++back;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  std::size_t pos = start;
  if (decodeUtf8At(text, pos) && pos == end) return start;
  return end;
}

}  // namespace

std::string_view trimOrmaxText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t pos = begin;
    const auto cp = decodeUtf8At(text, pos);
    if (!cp || !isTrimSpace(*cp)) break;
    begin = pos;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previousCodePointStart(text, end);
    if (start == end) break;
    std::size_t pos = start;
    const auto cp = decodeUtf8At(text, pos);
    if (!cp || !isTrimSpace(*cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace lumenar
