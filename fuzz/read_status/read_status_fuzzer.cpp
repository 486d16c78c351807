// The read-status text of one book, as a tracker document holds it: the
// first byte picks the book (0 and 67 included, which no canon has), the
// second a chapter, the rest is the text. It is parsed and written back (and
// must read back as the same numbers), asked for the chapter's and the
// book's status, changed as a click on a chapter or a book changes it (and
// the program must be able to read what it wrote), and counted into the
// tracker's figures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/tracker/read_status.h"
#include "core/tracker/tracker_stats.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  if (size < 2) return 0;
  const std::int64_t book = data[0] % 68;
  const std::int64_t chapter = data[1] % 160;
  const std::string text(fuzzBytes(data + 2, size - 2));
  readExpectingOnlyOwnErrors([&] {
    const std::vector<double> numbers = ReadStatusCodec::parse(text);
    const std::string written = ReadStatusCodec::format(numbers);
    if (ReadStatusCodec::parse(written) != numbers) throw LogicError("The status written back reads otherwise: " + written);
    ReadStatusCodec::chapterStatus(book, chapter, text);
    ReadStatusCodec::bookStatus(book, text);
    for (std::int64_t changed : {chapter, std::int64_t{0}}) {
      for (bool read : {true, false}) ReadStatusCodec::parse(ReadStatusCodec::setReadStatus(book, changed, read, text));
    }
    ReadingTracker tracker;
    tracker.readStatus[book] = text;
    tracker.targetDate = TrackerDate{std::chrono::year(2025), std::chrono::month(12), std::chrono::day(31)};
    const TrackerDate today{std::chrono::year(2025), std::chrono::month(1), std::chrono::day(10)};
    computeTrackerStats(tracker, today);
    applyReadStatusChange(tracker, book, chapter, true, today);
  });
  return 0;
}
