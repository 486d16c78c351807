#pragma once

// Small UTF-8 text helpers of the document layer.

#include <string>
#include <string_view>

namespace lumenar {

// The text without leading and trailing white space: U+0009 to U+000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000 and U+FEFF.
std::string_view trimOrmaxText(std::string_view text);

}  // namespace lumenar
