/*
 * Maps a settings destination to its translated rail label and to a fixed tile name that stays the
 * same in any language. In both switches modules leaves through the return after the switch, so a
 * string comes back even for a value outside the enumerators.
 */
#include "features/settings/screens/settings_destinations.h"

namespace lumenar {

std::string settingsDestinationLabel(const AppLocalizations& l10n, SettingsDestination destination) {
  switch (destination) {
    case SettingsDestination::general:
      return l10n.settingsRailGeneral();
    case SettingsDestination::theme:
      return l10n.settingsRailTheme();
    case SettingsDestination::typographicProfiles:
      return l10n.settingsRailTypographicProfiles();
    case SettingsDestination::copyProfiles:
      return l10n.settingsRailCopyProfiles();
    // A destination added to the enumeration without a case of its own here would take the modules
    // label.
    case SettingsDestination::modules:
      break;
  }
  return l10n.settingsRailModules();
}

std::string settingsRailTileName(SettingsDestination destination) {
  switch (destination) {
    case SettingsDestination::general:
      return "settings-rail-general";
    case SettingsDestination::theme:
      return "settings-rail-theme";
    case SettingsDestination::typographicProfiles:
      return "settings-rail-typographic-profiles";
    case SettingsDestination::copyProfiles:
      return "settings-rail-copy-profiles";
    case SettingsDestination::modules:
      break;
  }
  return "settings-rail-modules";
}

}  // namespace lumenar
