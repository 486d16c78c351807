/*
 * Turns the values behind a tracker control into one localized phrase. Each function chooses the
 * message by the control's state and fills in the numbers, dates and names; nothing is kept
 * between calls.
 */
#include "features/tracker/models/tracker_accessible_names.h"

#include <algorithm>
#include <iterator>

#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_format.h"

namespace lumenar {

namespace {

// The presets' names, in the order of trackerPresetColorRefs.
std::string presetColorName(const AppLocalizations& l10n, std::size_t index) {
  // The cases must follow the preset order, because the index is a position in that array. An
  // index above 7 leaves the switch and gets the custom colour's name, which trackerSwatchName
  // relies on.
  switch (index) {
    case 0: return l10n.trackerColorGreen();
    case 1: return l10n.trackerColorYellow();
    case 2: return l10n.trackerColorMagenta();
    case 3: return l10n.trackerColorCyan();
    case 4: return l10n.trackerColorCoral();
    case 5: return l10n.trackerColorOrange();
    case 6: return l10n.trackerColorPink();
    case 7: return l10n.trackerColorBlue();
  }
  return l10n.trackerDialogCustomColor();
}

}  // namespace

std::string trackerListRowName(const AppLocalizations& l10n, const std::string& name, double totalPercent,
                               const std::optional<TrackerDate>& targetDate) {
  const std::string percent = formatTrackerPercent(totalPercent);
  if (!targetDate) return l10n.trackerListRowName(name, percent);
  // The date goes first here, ahead of the name and the percentage.
  return l10n.trackerListRowNameWithGoal(formatTrackerDate(*targetDate), name, percent);
}

std::string trackerBookChipName(const AppLocalizations& l10n, const std::string& book, std::int64_t chaptersRead,
                                std::int64_t chapters) {
  // Without the first test a book of 0 chapters would count as fully read, since 0 >= 0. With 50
  // chapters, 50 read takes this phrase and 49 the counting one.
  if (chapters > 0 && chaptersRead >= chapters) return l10n.trackerBookChipFullyRead(chapters, book);
  return l10n.trackerBookChipName(chapters, book, std::to_string(chaptersRead));
}

std::string trackerChapterCellName(const AppLocalizations& l10n, std::int64_t chapter, std::int64_t status) {
  const std::string number = std::to_string(chapter);
  if (status == 1) return l10n.trackerChapterCellRead(number);
  if (status == 0) return l10n.trackerChapterCellUnread(number);
  // Any status other than 1 and 0 ends here, -1 for instance.
  return l10n.trackerChapterCellPartlyRead(number);
}

std::string trackerSwatchName(const AppLocalizations& l10n, std::int64_t colorRef, bool selected) {
  const auto preset = std::find(trackerPresetColorRefs.begin(), trackerPresetColorRefs.end(), colorRef);
  // A colour that is no preset leaves the search at end(), so the distance is the array's size: 8
  // with eight presets, one past the last case.
  const std::string color =
      presetColorName(l10n, static_cast<std::size_t>(std::distance(trackerPresetColorRefs.begin(), preset)));
  return selected ? l10n.trackerSwatchSelected(color) : color;
}

}  // namespace lumenar
