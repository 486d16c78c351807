#pragma once

// What a search tab's query field takes in. A query is a line of words: the
// field holds at most kQueryMaxCharacters characters, far above any query a
// person writes, so that a pasted book cannot hold the tab, and control
// characters (tabs, line breaks, escapes, the C1 range) that a paste brings
// count as spaces between words, as a single-line field takes a line break.

#include <string>
#include <string_view>

namespace lumenar {

inline constexpr int kQueryMaxCharacters = 10'000;

// The UTF-8 text with every C0 control, DEL and C1 control replaced by one
// space; every other byte as it was.
std::string controlCharactersAsSpaces(std::string_view utf8);

}  // namespace lumenar
