/*
 * Turns a location into text, as a label with the book's name or as a bracketed form with its
 * numbers, both through one decimal helper.
 */
#include "core/reader/reader_location.h"

#include <charconv>
#include <ostream>

namespace lumenar {

namespace {

void appendDecimal(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

std::string formatReaderLocationLabel(const ReaderLocation& location, std::string_view bookLabel) {
  std::string out;
  // The 8 extra characters cover the space and a chapter of up to 7 digits; a longer one merely
  // makes the string grow.
  out.reserve(bookLabel.size() + 8);
  out.append(bookLabel);
  out.push_back(' ');
  appendDecimal(out, location.chapter);
  return out;
}

void PrintTo(const ReaderLocation& location, std::ostream* out) {
  std::string text = "(";
  appendDecimal(text, location.bookUid);
  text += ", ";
  appendDecimal(text, location.chapter);
  if (location.verse) {
    text += ", ";
    appendDecimal(text, *location.verse);
  }
  *out << text << ")";
}

}  // namespace lumenar
