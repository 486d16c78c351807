#pragma once

// The pages at which the settings dialog can be opened from anywhere (the
// command palette, the app menu, the tour). Below the features, so that the
// dialog and those who open it name the same pages.

namespace lumenar {

enum class SettingsDestination { general, theme, typographicProfiles, copyProfiles, modules };

}  // namespace lumenar
