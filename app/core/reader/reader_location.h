#pragma once

// Where a reader tab stands: a book, a chapter and, for a while after a jump,
// the verse to bring into view and highlight.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

struct ReaderLocation {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::optional<std::int64_t> verse{};

  // The same book and chapter without the verse: the reader drops the verse
  // once its brief highlight has ended.
  ReaderLocation copyWith() const { return ReaderLocation{bookUid, chapter, std::nullopt}; }

  // Absent equals absent; a location with a verse never equals one without.
  bool operator==(const ReaderLocation&) const = default;
};

// The book label, one space and the chapter in decimal ("John 3"). The verse
// is never part of it.
std::string formatReaderLocationLabel(const ReaderLocation& location, std::string_view bookLabel);

// "(book, chapter, verse)" or "(book, chapter)", for test and debug output.
void PrintTo(const ReaderLocation& location, std::ostream* out);

}  // namespace lumenar

template <>
struct std::hash<lumenar::ReaderLocation> {
  std::size_t operator()(const lumenar::ReaderLocation& location) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(location.bookUid);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::int64_t>{}(location.chapter));
    mix(location.verse ? std::hash<std::int64_t>{}(*location.verse) : 0x51ed27u);
    return h;
  }
};
