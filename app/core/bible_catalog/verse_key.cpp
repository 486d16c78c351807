/*
 * Packs book, chapter and verse into one 64-bit key and converts references between their colon
 * text and numbers. parseVerseReference gives each part to parseLooseInt, so whatever that refuses
 * makes the whole reference fail.
 */
#include "core/bible_catalog/verse_key.h"

#include <charconv>

#include "core/ormax/ormax_text.h"

namespace lumenar {

std::int64_t verseKeyOf(std::int64_t book, std::int64_t chapter, std::int64_t verse) {
  // The unsigned casts make overflow wrap, where signed arithmetic would be undefined. Reference
  // 43:3:16 gives 43003016.
  const auto k = static_cast<std::uint64_t>(book) * 1000000u + static_cast<std::uint64_t>(chapter) * 1000u +
                 static_cast<std::uint64_t>(verse);
  return static_cast<std::int64_t>(k);
}

std::string verseReferenceText(std::int64_t book, std::int64_t chapter, std::int64_t verse) {
  return std::to_string(book) + ":" + std::to_string(chapter) + ":" + std::to_string(verse);
}

std::optional<std::int64_t> parseLooseInt(std::string_view text) {
  std::string_view t = trimOrmaxText(text);
  if (t.empty()) return std::nullopt;
  bool negative = false;
  if (t.front() == '+' || t.front() == '-') {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // A digit must follow the sign at once, so "+", "+-5" and "- 5" are refused.
  if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
  // Read the magnitude unsigned so that the most negative value still fits.
  std::uint64_t magnitude = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), magnitude);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (negative) {
    // The negative side reaches one further than the positive: a magnitude of 2^63 passes, and the
    // unsigned subtraction below turns it into INT64_MIN.
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<VerseReference> parseVerseReference(std::string_view text) {
  std::int64_t parts[3];
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    const std::string_view part = text.substr(start, colon == std::string_view::npos ? std::string_view::npos
                                                                                      : colon - start);
    // Tested before storing, so a fourth part cannot write past the array: "1:2:3:4" ends here,
    // while "1:2" fails the count check after the loop.
    if (count == 3) return std::nullopt;
    const auto value = parseLooseInt(part);
    if (!value) return std::nullopt;
    parts[count++] = *value;
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count != 3) return std::nullopt;
  return VerseReference{parts[0], parts[1], parts[2]};
}

}  // namespace lumenar
