#pragma once

// Verse keys and the text form of verse references. A verse key is
// book × 1000000 + chapter × 1000 + verse: it orders verses canonically and
// keys an edition's verse store. Nothing checks the ranges, so a chapter or
// verse of 1000 or more runs into the next field.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// Computed with wrap-around, as the key is only ever compared, never decoded.
std::int64_t verseKeyOf(std::int64_t book, std::int64_t chapter, std::int64_t verse);

struct VerseReference {
  std::int64_t book = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;

  std::int64_t key() const { return verseKeyOf(book, chapter, verse); }
  bool operator==(const VerseReference&) const = default;
};

// "<book>:<chapter>:<verse>" in decimal, without leading zeros.
std::string verseReferenceText(std::int64_t book, std::int64_t chapter, std::int64_t verse);

// The text split at ":" into exactly three parts, each reading as an integer
// with white space around it allowed; anything else is no reference.
std::optional<VerseReference> parseVerseReference(std::string_view text);

// A decimal integer with an optional sign and white space around it, within
// 64 bits. The one integer reading of references and remapping entries.
std::optional<std::int64_t> parseLooseInt(std::string_view text);

}  // namespace lumenar
