#pragma once

// The destinations of the settings dialog in rail order, with their labels
// and the names of their rail tiles (which tests and the tour find them by).

#include <array>
#include <string>

#include "core/workspace/settings_destination.h"
#include "l10n/app_localizations.h"

namespace lumenar {

inline constexpr std::array<SettingsDestination, 5> kSettingsDestinations = {
    SettingsDestination::general, SettingsDestination::theme, SettingsDestination::typographicProfiles,
    SettingsDestination::copyProfiles, SettingsDestination::modules};

// The rail label of a destination.
std::string settingsDestinationLabel(const AppLocalizations& l10n, SettingsDestination destination);
// The widget name of a destination's rail tile: "settings-rail-general", ...
std::string settingsRailTileName(SettingsDestination destination);

}  // namespace lumenar
