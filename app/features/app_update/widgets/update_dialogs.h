#pragma once

// The dialogs of the update check: a newer version, up to date, a failed
// check (also a link that could not be opened), and the consent question.
// Each is a compact dialog in the window of `place`; each completion settles
// when its dialog closes. A step that shows something after waiting does so
// only while its place still exists.

#include <gtkmm/widget.h>

#include <optional>
#include <string>

#include "core/app_update/update_check.h"
#include "core/base/completion.h"
#include "core/state/container.h"

namespace lumenar {

// Title, the sentence naming the version, "Visit download page" when the
// address is a browsable http(s) one (the dialog stays open), "Close".
Completion<void> showUpdateAvailableDialog(Gtk::Widget& place, Container& container, const std::string& version,
                                           const std::optional<std::string>& url);
Completion<void> showUpdateUpToDateDialog(Gtk::Widget& place, Container& container);
// "Could not check for updates: " and the message.
Completion<void> showUpdateFailedDialog(Gtk::Widget& place, Container& container, const std::string& message);

// Only its two buttons close it. Settles once the answer is stored and, for
// a yes, after the check it starts and the dialog of a newer version.
Completion<void> showUpdateConsentDialog(Gtk::Widget& place, Container& container);

// A newer version always; up to date and failures only when manual.
void handleCheckOutcome(Gtk::Widget& place, Container& container, bool manual, const UpdateCheckOutcome& outcome);

// checkNow, then every outcome; nothing shows while it runs.
void handleManualUpdateCheck(Gtk::Widget& place, Container& container);

// Opens the address; a refusal shows the failed dialog with "Could not open
// the download link.".
void visitDownloadPage(Gtk::Widget& place, Container& container, const std::string& url);

}  // namespace lumenar
