#pragma once

// The decisions of the update dialogs, without the toolkit.

#include <optional>
#include <string>
#include <string_view>

#include "core/app_update/update_check.h"

namespace lumenar {

enum class UpdateDialogKind { none, updateAvailable, upToDate, failed };

// A newer version is shown always; up to date and failures only for a check
// the user asked for.
UpdateDialogKind updateDialogForOutcome(const UpdateCheckOutcome& outcome, bool manual);

// The address that "Visit download page" may open: the trimmed text as a
// normalised absolute http or https URL with a host; none for anything
// else, so that no other scheme ever reaches a browser or the desktop's
// open command.
std::optional<std::string> browsableHttpUrl(const std::optional<std::string>& text);

}  // namespace lumenar
