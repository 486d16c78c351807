#pragma once

// The one conversion between the UTF-8 of files and GTK and the UTF-16 that
// verse texts and every string carrying offsets are kept in, plus the single
// set of white-space characters that trimming uses throughout.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// Strict UTF-8 to UTF-16: overlong forms, surrogate code points, values above
// U+10FFFF and truncated sequences throw FormatException naming the byte offset.
std::u16string utf8ToUtf16(std::string_view utf8);

// Strict UTF-16 to UTF-8: a lone surrogate throws FormatException naming the
// code-unit offset.
std::string utf16ToUtf8(std::u16string_view utf16);

// The byte offset of the first malformed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included), or nothing when the
// bytes are valid UTF-8.
std::optional<std::size_t> findInvalidUtf8(std::string_view bytes);

// Decodes one code point at `pos`, advancing it. A malformed sequence gives
// nothing and advances by one byte.
std::optional<char32_t> decodeUtf8At(std::string_view bytes, std::size_t& pos);

// U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000 and U+FEFF.
bool isTrimSpace(char32_t c);

// The text without leading and trailing characters of that set (for UTF-8
// text, trimOrmaxText in ormax_text.h trims the same set).
std::u16string_view trimView(std::u16string_view text);
std::u16string trimmed(std::u16string_view text);

}  // namespace lumenar
