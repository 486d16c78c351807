#pragma once

// Small text helpers shared by the source readers.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenar {

// Space, tab, CR and LF: the white space that separates words in the sources.
// No-break spaces are text and stay.
inline bool isSourceSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every run of source white space becomes one space; the ends are trimmed.
std::string collapseSpaces(std::string_view text);

// Punctuation that print sets right after the word it follows, never after a
// space.
inline bool followsWordDirectly(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?'; }

// collapseSpaces, and no space before punctuation that follows a word
// directly: a note or a mark dropped between a word and its comma leaves no
// gap.
std::string collapseSpacesForPrint(std::string_view text);

// An integer in decimal, without locale.
std::string decimal(long long value);

// The whole file as bytes. Throws std::runtime_error naming the path.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace lumenar
