#include "core/ormax/ormax_text.h"

#include <cstdint>
#include <cstring>

namespace lumenar {

namespace {

bool isOrmaxWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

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

std::optional<char32_t> decodeUtf8At(std::string_view bytes, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int len;
  char32_t cp;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return std::nullopt;
  }
  if (pos + len > bytes.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += len;
  return cp;
}

std::optional<std::size_t> findInvalidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Whole editions pass through here, nearly all of them ASCII: skip eight
    // ASCII bytes at a time and decode only the rest.
    while (pos + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + pos, sizeof word);
      if (word & 0x8080808080808080ULL) break;
      pos += 8;
    }
    if (pos == bytes.size()) break;
    const std::size_t start = pos;
    if (!decodeUtf8At(bytes, pos)) return start;
  }
  return std::nullopt;
}

std::string_view trimOrmaxText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t pos = begin;
    const auto cp = decodeUtf8At(text, pos);
    if (!cp || !isOrmaxWhiteSpace(*cp)) break;
    begin = pos;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previousCodePointStart(text, end);
    if (start == end) break;
    std::size_t pos = start;
    const auto cp = decodeUtf8At(text, pos);
    if (!cp || !isOrmaxWhiteSpace(*cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace lumenar
