/*
 * Converts between UTF-8 and UTF-16 strictly and trims white space. Both findInvalidUtf8 and
 * utf8ToUtf16 step through non-ASCII input with decodeUtf8At, so they accept the same sequences;
 * the first returns the offset of a bad one and the second throws with it. utf16ToUtf8 checks
 * surrogate pairing itself. Trimming rests on isTrimSpace as its one test.
 */
#include "core/base/utf16.h"

#include <cstdint>
#include <cstring>

#include "core/base/error.h"

namespace lumenar {

namespace {

[[noreturn]] void badUtf8(std::size_t offset) {
  throw FormatException("Invalid UTF-8 byte sequence at offset " + std::to_string(offset));
}

}  // namespace

// The caller must keep pos below bytes.size(), since the first byte is read unchecked. The lead
// byte sets the length, the first payload bits and the smallest code point that length may carry.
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
  // A sequence cut off by the end of the input fails here, before the loop below reads its
  // continuation bytes.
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
  // Catches what the checks above let through: E0 80 80 decodes to 0, below min 0x800, and ED A0
  // 80 decodes to the surrogate 0xD800.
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
      // The mask picks the top bit of all eight bytes, so the test holds in either byte order.
      if (word & 0x8080808080808080ULL) break;
      pos += 8;
    }
    if (pos == bytes.size()) break;
    const std::size_t start = pos;
    if (!decodeUtf8At(bytes, pos)) return start;
  }
  return std::nullopt;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any valid input: one to three bytes give one unit, four give two.
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    // ASCII runs dominate verse texts: copy them without decoding.
    while (i < n && static_cast<unsigned char>(utf8[i]) < 0x80) out.push_back(static_cast<char16_t>(utf8[i++]));
    if (i >= n) break;
    const std::size_t start = i;
    const std::optional<char32_t> decoded = decodeUtf8At(utf8, i);
    if (!decoded) badUtf8(start);
    char32_t cp = *decoded;
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
      // give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
        throw FormatException("Lone UTF-16 surrogate at offset " + std::to_string(i));
      }
      // Undoes the split: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i
      // steps over the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      throw FormatException("Lone UTF-16 surrogate at offset " + std::to_string(i));
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool isTrimSpace(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The result points into the caller's text, so it must not outlive it; text of white space alone
// gives an empty view.
std::u16string_view trimView(std::u16string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  // Every character of the set lies in the Basic Multilingual Plane.
  while (b < e && isTrimSpace(text[b])) ++b;
  while (e > b && isTrimSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::u16string trimmed(std::u16string_view text) { return std::u16string(trimView(text)); }

}  // namespace lumenar
