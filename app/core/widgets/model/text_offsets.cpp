/*
 * Keeps a UTF-8 copy of a UTF-16 text beside a table of the byte start of each unit, both filled
 * in one pass by the constructor. Lookups only read them: units to bytes by indexing, bytes to
 * units by binary search. The range methods round the start down and the end up to whole
 * characters.
 */
#include "core/widgets/model/text_offsets.h"

#include <algorithm>

namespace lumenar {

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// U+00E9 takes the second branch and gives the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool surrogatePairAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && isHigh(text[i]) && isLow(text[i + 1]);
}

TextOffsets::TextOffsets(std::u16string_view text) {
  utf8_.reserve(text.size());
  byteAt_.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto at = static_cast<std::uint32_t>(utf8_.size());
    const char16_t u = text[i];
    if (surrogatePairAt(text, i)) {
      byteAt_.push_back(at);
      // Pushed twice to keep one entry per unit; the equal neighbours are also how the lookups
      // recognise a pair.
      byteAt_.push_back(at);
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      appendUtf8(utf8_, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      byteAt_.push_back(at);
      appendUtf8(utf8_, isHigh(u) || isLow(u) ? U'\uFFFD' : static_cast<char32_t>(u));
    }
  }
  // The end entry keeps the table from being empty, even for an empty text, so utf16Length cannot
  // underflow.
  byteAt_.push_back(static_cast<std::uint32_t>(utf8_.size()));
}

std::size_t TextOffsets::byteIndex(std::size_t utf16Offset) const {
  return byteAt_[std::min(utf16Offset, utf16Length())];
}

std::size_t TextOffsets::unitOfByte(std::size_t b) const {
  // The last unit starting at or before b, moved back to the first unit of
  // its pair (both units of a pair share one start).
  auto it = std::upper_bound(byteAt_.begin(), byteAt_.end(), static_cast<std::uint32_t>(b));
  // The first entry is 0, so the search lands past it and the subtraction stays in range.
  auto i = static_cast<std::size_t>(it - byteAt_.begin()) - 1;
  while (i > 0 && byteAt_[i - 1] == byteAt_[i]) --i;
  return i;
}

std::size_t TextOffsets::utf16Offset(std::size_t byteIndex) const {
  // Handles the end before unitOfByte narrows the index to 32 bits.
  if (byteIndex >= byteLength()) return utf16Length();
  return unitOfByte(byteIndex);
}

std::size_t TextOffsets::unitCeil(std::size_t i) const {
  i = std::min(i, utf16Length());
  // Inside a pair: the second unit shares the first's byte start.
  if (i > 0 && i < utf16Length() && byteAt_[i - 1] == byteAt_[i]) ++i;
  return i;
}

ByteRange TextOffsets::byteRange(std::size_t utf16Start, std::size_t utf16End) const {
  const std::size_t start = byteIndex(utf16Start);
  if (utf16End <= utf16Start) return {start, start};
  return {start, byteAt_[unitCeil(utf16End)]};
}

Utf16Range TextOffsets::utf16Range(std::size_t byteStart, std::size_t byteEnd) const {
  const std::size_t start = utf16Offset(byteStart);
  if (byteEnd <= byteStart) return {start, start};
  if (byteEnd >= byteLength()) return {start, utf16Length()};
  std::size_t end = unitOfByte(byteEnd);
  // An end inside a character moves past it: for a surrogate pair and "a" the starts are 0, 0, 4,
  // 5, so byte end 2 finds unit 0 and becomes unit 2.
  if (byteAt_[end] != byteEnd) end = unitCeil(end + 1);
  return {start, end};
}

}  // namespace lumenar
