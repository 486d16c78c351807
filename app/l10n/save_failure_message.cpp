/*
 * Turns a failed save or delete into a sentence of two independent parts, the action on the item
 * and the cause. reportSaveFailure uses the same helpers for two readers: the action part in
 * English heads the log line, and the whole sentence in the caller's language is returned. Each
 * switch leaves one enumerator to the return below it, so every path yields text.
 */
#include "l10n/save_failure_message.h"

#include <cstdio>
#include <optional>

#include "core/base/write_failure.h"

namespace lumenar {

namespace {

std::string actionOn(const AppLocalizations& l10n, SaveAction action, std::string_view item) {
  switch (action) {
    case SaveAction::remove: return l10n.saveFailedDelete(item);
    case SaveAction::save: break;
  }
  return l10n.saveFailedSave(item);
}

}  // namespace

std::string saveFailureCause(const AppLocalizations& l10n, const std::exception_ptr& error) {
  switch (writeFailureCauseOf(error)) {
    case WriteFailureCause::noSpace: return l10n.saveFailureNoSpace();
    case WriteFailureCause::readOnly: return l10n.saveFailureReadOnly();
    case WriteFailureCause::permissionDenied: return l10n.saveFailurePermissionDenied();
    case WriteFailureCause::missingFolder: return l10n.saveFailureMissingFolder();
    case WriteFailureCause::other: break;
  }
  const std::optional<std::string> reason = systemReasonOf(error);
  return l10n.saveFailureOther(reason ? *reason : describeError(error));
}

std::string savedItemName(const AppLocalizations& l10n, const SavedItem& item) {
  switch (item.kind) {
    case SavedItem::Kind::tracker:
      return item.name.empty() ? l10n.saveItemTrackerUnnamed() : l10n.saveItemTracker(item.name);
    case SavedItem::Kind::copyProfiles: return l10n.saveItemCopyProfiles();
    case SavedItem::Kind::typographicProfiles: return l10n.saveItemTypographicProfiles();
    case SavedItem::Kind::settings: break;
  }
  return l10n.saveItemSettings();
}

std::string saveFailureMessage(const AppLocalizations& l10n, const SavedItem& item, const std::exception_ptr& error,
                               SaveAction action) {
  return actionOn(l10n, action, savedItemName(l10n, item)) + " " + saveFailureCause(l10n, error);
}

void logSaveFailure(std::string_view what, const std::exception_ptr& error) {
  // A string_view need not end in a null, so the precision limits the print to its length; printf
  // takes that precision as an int.
  std::fprintf(stderr, "lumenar: %.*s: %s\n", static_cast<int>(what.size()), what.data(), describeError(error).c_str());
}

std::string reportSaveFailure(const AppLocalizations& l10n, const SavedItem& item, const std::exception_ptr& error,
                              SaveAction action) {
  // Fixed to English, so that the log reads the same whatever language l10n has.
  const AppLocalizations english(AppLocale::en);
  std::string what = actionOn(english, action, savedItemName(english, item));
  // logSaveFailure puts a colon after this text, so a sentence "Could not save the settings." is
  // logged as "Could not save the settings: ...".
  if (what.ends_with('.')) what.pop_back();
  logSaveFailure(what, error);
  return saveFailureMessage(l10n, item, error, action);
}

}  // namespace lumenar
