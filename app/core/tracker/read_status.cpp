/*
 * Reads and edits the list of read chapters of one book, kept as text. Each query parses the text
 * into sorted numbers, and an edit changes one number and formats the list again. Sorting matters
 * because the first token of a chapter decides its status.
 */
#include "core/tracker/read_status.h"

#include <algorithm>
#include <cmath>

#include "core/bible_catalog/default_book_table.h"
#include "core/ormax/ormax_text.h"
#include "core/tracker/tracker_format.h"

namespace lumenar {

namespace {

// The chapters of a book of the default table; none outside 1..66.
std::optional<std::int64_t> chapterCountOf(std::int64_t bookUid) {
  const BibleBook* book = defaultBookByUid(bookUid);
  if (book == nullptr) return std::nullopt;
  return book->chapterCount();
}

bool isWhole(double token) { return token == std::trunc(token); }

// The first token (ascending) of the chapter, or end.
std::vector<double>::iterator findChapter(std::vector<double>& tokens, std::int64_t chapter) {
  return std::find_if(tokens.begin(), tokens.end(), [chapter](double token) {
    // Compares the whole part only, so 3.012 is found as chapter 3.
    return splitReadStatusToken(token).chapter == static_cast<double>(chapter);
  });
}

std::string wholeBook(std::int64_t chapters) {
  std::vector<double> all;
  all.reserve(static_cast<std::size_t>(chapters));
  for (std::int64_t c = 1; c <= chapters; ++c) all.push_back(static_cast<double>(c));
  return ReadStatusCodec::format(std::move(all));
}

}  // namespace

ReadStatusToken splitReadStatusToken(double token) {
  const double chapter = std::trunc(token);
  // Rounding is needed because the fraction is inexact in binary: 3.012 - 3 times 1000 falls just
  // short of 12, and truncation would give 11.
  return {chapter, static_cast<std::int64_t>(std::round((token - chapter) * 1000.0))};
}

std::vector<double> ReadStatusCodec::parse(std::string_view text) {
  std::vector<double> numbers;
  std::size_t from = 0;
  // The bound includes text.size() so that the last token, which has no separator after it, is
  // read. For "1;2" the second pass finds no separator, uses the end at 3 and sets from to 4,
  // which ends the loop.
  while (from <= text.size()) {
    const std::size_t at = std::min(text.find(';', from), text.size());
    const std::string_view token = trimOrmaxText(text.substr(from, at - from));
    from = at + 1;
    if (token.empty()) continue;
    const auto number = parseTrackerDecimal(token);
    if (!number) throw ReadStatusFormatException(std::string(token));
    numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string ReadStatusCodec::format(std::vector<double> numbers) {
  std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (double number : numbers) {
    if (!text.empty()) text += ';';
    text += formatTrackerDecimal(number);
  }
  return text;
}

std::int64_t ReadStatusCodec::chapterStatus(std::int64_t bookUid, std::int64_t chapter, std::string_view text) {
  if (!chapterCountOf(bookUid)) return 0;
  for (double token : parse(text)) {
    const ReadStatusToken split = splitReadStatusToken(token);
    // The minus sign tells a count of verses from the 1 of a fully read chapter.
    if (split.chapter == static_cast<double>(chapter)) return split.verses == 0 ? 1 : -split.verses;
  }
  return 0;
}

std::int64_t ReadStatusCodec::bookStatus(std::int64_t bookUid, std::string_view text) {
  const auto chapters = chapterCountOf(bookUid);
  // Without the zero test, an empty text would match a count of 0 and pass all_of, reporting the
  // book as read.
  if (!chapters || *chapters == 0) return 0;
  const std::vector<double> tokens = parse(text);
  if (static_cast<std::int64_t>(tokens.size()) == *chapters) {
    return std::all_of(tokens.begin(), tokens.end(), isWhole) ? 1 : -1;
  }
  return tokens.empty() ? 0 : -1;
}

std::string ReadStatusCodec::setReadStatus(std::int64_t bookUid, std::int64_t chapter, bool read,
                                           std::string_view text) {
  const auto chapters = chapterCountOf(bookUid);
  // This check and the range check come before parsing, so the text is returned as it is, even if
  // it would not parse.
  if (!chapters) return std::string(text);
  // The old text is not parsed here, so the whole book can be set or cleared whatever it holds.
  if (chapter == 0) return read ? wholeBook(*chapters) : std::string();
  if (chapter < 1 || chapter > *chapters) return std::string(text);
  std::vector<double> tokens = parse(text);
  const auto found = findChapter(tokens, chapter);
  if (read) {
    // Marking a partly read chapter replaces its token: "1;3.012" becomes "1;3".
    if (found != tokens.end()) {
      *found = static_cast<double>(chapter);
    } else {
      // Appended out of order; format sorts the numbers before joining them.
      tokens.push_back(static_cast<double>(chapter));
    }
  } else if (found != tokens.end()) {
    tokens.erase(found);
  }
  return format(std::move(tokens));
}

}  // namespace lumenar
