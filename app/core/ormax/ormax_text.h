#pragma once

// Small UTF-8 text helpers of the document layer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// The text without leading and trailing white space: U+0009 to U+000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000 and U+FEFF.
std::string_view trimOrmaxText(std::string_view text);

// The byte offset of the first malformed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included), or nothing when the
// bytes are valid UTF-8.
std::optional<std::size_t> findInvalidUtf8(std::string_view bytes);

// Decodes one code point at `pos`, advancing it. A malformed sequence gives
// nothing and advances by one byte.
std::optional<char32_t> decodeUtf8At(std::string_view bytes, std::size_t& pos);

}  // namespace lumenar
