/*
 * Converts text strictly between UTF-8 and UTF-16 and trims white space off UTF-16 text. Both
 * conversions stop at the first malformed sequence with a FormatException, whose offset counts
 * units of the input: bytes for UTF-8, 16-bit code units for UTF-16. No replacement character is
 * ever put in.
 */
#include "core/ormax/utf16.h"

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

[[noreturn]] void badUtf8(std::size_t offset) {
  throw FormatException("Invalid UTF-8 byte sequence at offset " + std::to_string(offset));
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result: a sequence of one to three bytes gives one code unit, one of four
  // bytes gives two.
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    // ASCII runs dominate verse texts: copy them without decoding.
    while (i < n && static_cast<unsigned char>(utf8[i]) < 0x80) out.push_back(static_cast<char16_t>(utf8[i++]));
    if (i >= n) break;
    // The loop relies on decodeUtf8At to move i past the sequence, so the offset for the message
    // is kept beforehand.
    const std::size_t start = i;
    const std::optional<char32_t> decoded = decodeUtf8At(utf8, i);
    if (!decoded) badUtf8(start);
    char32_t cp = *decoded;
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
      // 0x200, give 0xDE00.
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
      // The reverse of the split in utf8ToUtf16: 0xD83D and 0xDE00 give 0x1F600. The extra step of
      // i skips the second half, which would otherwise be reported as lone.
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
  // Control characters outside tab to carriage return, NUL among them, are not trimmed.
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

// The result points into the caller's text and must not outlive it; text of white space alone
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
