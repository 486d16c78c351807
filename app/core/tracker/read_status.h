#pragma once

// The read-status text of one book: tokens separated by ";" in ascending
// order, each a finite decimal number. A whole number N means chapter N is
// read; N.fff means fff verses of chapter N are read (3.012: 12 verses of
// chapter 3). The program writes only whole chapters; fractional tokens come
// from documents written elsewhere and are kept.
//
//   ReadStatusCodec::setReadStatus(1, 3, true, "1;2")   // "1;2;3"
//   ReadStatusCodec::chapterStatus(1, 3, "3.012")       // -12
//
// The books are those of the default table, uids 1 to 66.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/error.h"

namespace lumenar {

// A token that is not a finite decimal number. what() is "Invalid double";
// token() is the token as it stood, trimmed.
class ReadStatusFormatException : public FormatException {
 public:
  explicit ReadStatusFormatException(std::string token)
      : FormatException("Invalid double"), token_(std::move(token)) {}
  const std::string& token() const { return token_; }
  std::string displayText() const override { return "FormatException: Invalid double: " + token_; }

 private:
  std::string token_;
};

struct ReadStatusCodec {
  ReadStatusCodec() = delete;

  // The numbers of the text in ascending order; empty for a blank text. Empty
  // tokens are skipped. Throws ReadStatusFormatException for a token that does
  // not read.
  static std::vector<double> parse(std::string_view text);

  // The numbers sorted and joined with ";": whole numbers without a decimal
  // point, others in their shortest decimal text. Empty for no numbers.
  static std::string format(std::vector<double> numbers);

  // 1: read; -k: k verses of it read; 0: unread, also for a book outside
  // 1..66. The first token of the chapter in ascending order decides.
  static std::int64_t chapterStatus(std::int64_t bookUid, std::int64_t chapter, std::string_view text);

  // 1: as many tokens as the book has chapters, all whole; -1: some tokens;
  // 0: none, or a book outside 1..66.
  static std::int64_t bookStatus(std::int64_t bookUid, std::string_view text);

  // The text with the chapter marked read or unread; chapter 0 is the whole
  // book (read: 1;2;...;n, unread: empty). A book outside 1..66 or a chapter
  // outside the book gives the text unchanged.
  static std::string setReadStatus(std::int64_t bookUid, std::int64_t chapter, bool read, std::string_view text);
};

// The whole chapter of a token (truncated toward zero) and the verses of its
// fraction: nearest((token - chapter) × 1000), halves away from zero; 0 for a
// whole chapter.
struct ReadStatusToken {
  double chapter = 0.0;
  std::int64_t verses = 0;
};
ReadStatusToken splitReadStatusToken(double token);

}  // namespace lumenar
