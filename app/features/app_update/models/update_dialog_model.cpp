/*
 * Picks which update dialog follows a check and cleans a page address before it is opened. Both
 * functions work on their arguments alone.
 */
#include "features/app_update/models/update_dialog_model.h"

#include "core/modules/https/url_text.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

UpdateDialogKind updateDialogForOutcome(const UpdateCheckOutcome& outcome, bool manual) {
  if (std::holds_alternative<UpdateCheckNewerAvailable>(outcome)) return UpdateDialogKind::updateAvailable;
  if (!manual) return UpdateDialogKind::none;
  return std::holds_alternative<UpdateCheckUpToDate>(outcome) ? UpdateDialogKind::upToDate : UpdateDialogKind::failed;
}

std::optional<std::string> browsableHttpUrl(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimOrmaxText(*text);
  if (trimmed.empty()) return std::nullopt;
  auto url = parseAbsoluteUrl(trimmed);
  if (!url || url->host.empty() || (url->scheme != "http" && url->scheme != "https")) return std::nullopt;
  return url->text;
}

}  // namespace lumenar
