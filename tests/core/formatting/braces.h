#pragma once

// Texts in the notation of the worked examples: {201C} stands for that code
// point, every other character for itself (UTF-8).

#include <string>
#include <string_view>

#include "core/formatting/formatting_text.h"

namespace lumenar {

inline std::u16string fromBraces(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      const auto close = text.find('}', i);
      const std::string hex(text.substr(i + 1, close - i - 1));
      appendCodePoint(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
      i = close + 1;
      continue;
    }
    const auto next = text.find('{', i);
    out += utf8ToUtf16(text.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
    i = next == std::string_view::npos ? text.size() : next;
  }
  return out;
}

// Printable ASCII stays; everything else, spaces at either end included,
// becomes {XXXX}.
inline std::string toBraces(std::u16string_view text) {
  std::string out;
  const std::u32string cps = [&] {
    std::u32string r;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      r += c;
    }
    return r;
  }();
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    const bool edgeSpace = c == U' ' && (i == 0 || i + 1 == cps.size());
    if (c >= 0x20 && c < 0x7F && c != U'{' && !edgeSpace) {
      out += static_cast<char>(c);
    } else {
      char buf[16];
      const char* digits = "0123456789ABCDEF";
      int n = 0;
      char32_t v = c;
      do {
        buf[n++] = digits[v & 0xF];
        v >>= 4;
      } while (v != 0 || n < 4);
      out += '{';
      while (n > 0) out += buf[--n];
      out += '}';
    }
  }
  return out;
}

}  // namespace lumenar
