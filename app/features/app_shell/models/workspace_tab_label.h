#pragma once

// The native window's title: the active tab's label, " — " and the product
// name, or the product name alone when no tab is active.

#include <optional>
#include <string>
#include <string_view>

#include "l10n/app_localizations.h"

namespace lumenar {

std::string desktopWindowTitle(const AppLocalizations& l10n, std::optional<std::string_view> activeTabLabel);

}  // namespace lumenar
