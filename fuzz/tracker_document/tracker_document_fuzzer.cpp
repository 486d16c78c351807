// The tracker document as the tracker list loads it: the container, the
// tracker map with its lenient values, and every book's read-status text. A
// tracker that loads is then shown and changed as its screens do (its
// figures on its own days and at the ends of the calendar, its colours, a
// chapter and a book marked read and unread) and written back; the written
// document must load again as the same tracker, since a tracker the program
// saved and cannot read back would drop out of the list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/tracker/ormax_tracker.h"
#include "core/tracker/read_status.h"
#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_format.h"
#include "core/tracker/tracker_stats.h"
#include "fuzz_input.h"

namespace {

using namespace lumenar;

ReadingTracker loadTracker(OrmaxReader reader) {
  ReadingTracker tracker = OrmaxTracker::fromReader(reader, "tracker.0123456789.ormax").tracker();
  // As the list does: a tracker whose status cannot be counted is reported.
  for (const auto& [uid, text] : tracker.readStatus) ReadStatusCodec::parse(text);
  return tracker;
}

void showAndChange(const ReadingTracker& tracker) {
  std::vector<TrackerDate> days = {kFirstTrackerDate, kLastTrackerDate, TrackerDate{std::chrono::year(2025),
                                                                                    std::chrono::month(3),
                                                                                    std::chrono::day(9)}};
  for (const auto& day : {tracker.createdDate, tracker.targetDate, tracker.targetStart, tracker.statReadDate}) {
    if (day) days.push_back(*day);
  }
  for (const TrackerDate& day : days) {
    const TrackerStats stats = computeTrackerStats(tracker, day);
    formatTrackerPercent(stats.totalPercent);
    for (const auto& [uid, percent] : stats.bookPercents) formatTrackerPercent(percent);
  }
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    trackerOnFillColor(trackerPastelFill(tracker.colorRef, brightness, true));
    trackerPastelInk(tracker.colorRef, brightness);
    trackerAccent(tracker.colorRef, brightness);
  }
  const TrackerDate today = days.back();
  const std::int64_t book = tracker.readStatus.empty() ? 1 : tracker.readStatus.begin()->first;
  ReadingTracker changed = applyReadStatusChange(tracker, book, 3, true, today);
  changed = applyReadStatusChange(changed, book, 3, false, today);
  applyReadStatusChange(changed, book, 0, true, today);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<ReadingTracker> tracker;
  readExpectingOnlyOwnErrors([&] { tracker = loadTracker(parseFuzzDocument(fuzzBytes(data, size))); });
  if (!tracker) return 0;
  showAndChange(*tracker);
  OrmaxTracker written = OrmaxTracker::fromTracker(*tracker);
  written.updateContent();
  const std::string text = written.reader().serialize();
  if (loadTracker(OrmaxReader::parse(text)) != *tracker) {
    throw LogicError("The tracker written back reads as another tracker:\n" + text);
  }
  return 0;
}
