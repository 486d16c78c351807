#pragma once

// The one place where a document that could not be written becomes words:
// every screen that saves or deletes something a person made (trackers,
// settings, profile lists, the data folder's pointer) builds its message
// here. The person reads what failed by its name and why, in their language
// ("Could not save the tracker “Year”. The disk is full: free some space,
// then try again."); the library's text, with its absolute path, goes to the
// log only.

#include <exception>
#include <string>
#include <string_view>

#include "l10n/app_localizations.h"

namespace lumenar {

// What a person knows a written document by.
struct SavedItem {
  enum class Kind { tracker, settings, copyProfiles, typographicProfiles };

  Kind kind = Kind::settings;
  // The tracker's name; empty for the others (and for a tracker not named
  // yet).
  std::string name;

  static SavedItem tracker(std::string name) { return {Kind::tracker, std::move(name)}; }
  static SavedItem settings() { return {Kind::settings, {}}; }
  static SavedItem copyProfiles() { return {Kind::copyProfiles, {}}; }
  static SavedItem typographicProfiles() { return {Kind::typographicProfiles, {}}; }
  bool operator==(const SavedItem&) const = default;
};

enum class SaveAction { save, remove };

// "the tracker “Year”", "the settings", ... in the language of `l10n`.
std::string savedItemName(const AppLocalizations& l10n, const SavedItem& item);

// The sentence for the person: the action on the item, then the cause
// (writeFailureCauseOf); for a cause outside the usual ones, the system's
// own words for its error, or the error's text when it is no system error.
std::string saveFailureMessage(const AppLocalizations& l10n, const SavedItem& item, const std::exception_ptr& error,
                               SaveAction action = SaveAction::save);

// The cause alone ("The disk is full: ..."), for a screen whose own
// sentence says what failed.
std::string saveFailureCause(const AppLocalizations& l10n, const std::exception_ptr& error);

// Writes "lumenar: <what>: <describeError of the error>" to the log.
void logSaveFailure(std::string_view what, const std::exception_ptr& error);

// saveFailureMessage, after logging the technical detail under the English
// sentence.
std::string reportSaveFailure(const AppLocalizations& l10n, const SavedItem& item, const std::exception_ptr& error,
                              SaveAction action = SaveAction::save);

}  // namespace lumenar
