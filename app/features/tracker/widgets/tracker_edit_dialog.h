#pragma once

// Creates or edits one tracker in a compact dialog: its name, its colour (a
// preset or a custom colour by hue, saturation and brightness) and an
// optional reading goal with its dates and daily-goal mode; deletes it after
// a confirmation. It edits a copy and changes nothing until Save, which goes
// through TrackersNotifier::upsert. A refused save shows the code's message
// under the form; a failed write shows the file system's error there; either
// way the buttons come back, so the dialog is never left busy.
//
//   TrackerEditDialog::show(*this, container, newTrackerDraft(trackerToday()), true)
//       .then(lifetime_.guarded([this](const std::optional<bool>& saved) { ... }));

#include <gtkmm/widget.h>

#include <optional>
#include <string>

#include "core/base/completion.h"
#include "core/state/container.h"
#include "core/tracker/tracker_model.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct TrackerEditDialog {
  TrackerEditDialog() = delete;

  // Yes after a save or a deletion, no after Cancel, none when dismissed.
  static Completion<std::optional<bool>> show(Gtk::Widget& inside, Container& container, ReadingTracker tracker,
                                              bool isNew = false);
};

// The message of a save's refusal code; another code is shown as it is, none gives no text.
std::string localizeTrackerError(const AppLocalizations& l10n, const std::optional<std::string>& code);

// The first and last days the date picker offers.
TrackerDate clampTrackerPickedDate(TrackerDate date);

}  // namespace lumenar
