#pragma once

// The one conversion between the offsets that verse texts, highlights and
// notes carry (UTF-16 code units) and the byte indices that Pango and GTK
// text buffers take (UTF-8 bytes), both ways and for ranges.
//
//   const TextOffsets offsets(verseText);
//   layout->set_text(offsets.utf8());
//   const ByteRange hit = offsets.byteRange(highlight.start, highlight.end);
//   const std::size_t clicked = offsets.utf16Offset(byteIndexFromPango);
//
// Offsets that fall between two characters map exactly. The rest follow one
// rule, so that a conversion never cuts a character apart:
// - past the end: clamped to the end of the text;
// - a single offset inside a character (between the two units of a surrogate
//   pair, or inside the bytes of a multi-byte sequence) stands for the start
//   of that character;
// - a range keeps whole characters: its start moves back to the start of the
//   character it falls in, its end forward to that character's end; a range
//   whose end lies before its start is the empty range at its start.
// A lone surrogate in the UTF-16 text (malformed, but possible in a file)
// is carried as U+FFFD, three bytes, as GTK requires valid UTF-8; it stays
// one code unit on the UTF-16 side.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

struct Utf16Range {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const Utf16Range&) const = default;
};

// Whether units i and i + 1 of text are the two halves of one character.
bool surrogatePairAt(std::u16string_view text, std::size_t i);

class TextOffsets {
 public:
  explicit TextOffsets(std::u16string_view text);

  // The text as GTK takes it.
  const std::string& utf8() const { return utf8_; }
  std::size_t utf16Length() const { return byteAt_.size() - 1; }
  std::size_t byteLength() const { return utf8_.size(); }

  std::size_t byteIndex(std::size_t utf16Offset) const;
  std::size_t utf16Offset(std::size_t byteIndex) const;
  ByteRange byteRange(std::size_t utf16Start, std::size_t utf16End) const;
  Utf16Range utf16Range(std::size_t byteStart, std::size_t byteEnd) const;

 private:
  // The first unit of the character at or after unit i.
  std::size_t unitCeil(std::size_t i) const;
  // The first unit of the character whose bytes hold byte b.
  std::size_t unitOfByte(std::size_t b) const;

  std::string utf8_;
  // For each unit, the byte index where its character starts (the second
  // unit of a pair repeats the first's), and one more entry for the end.
  std::vector<std::uint32_t> byteAt_;
};

}  // namespace lumenar
