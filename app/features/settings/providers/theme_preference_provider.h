#pragma once

// The theme choice kept in the preferences: preset, appearance, and the custom
// accent and paper colours with the hues the user picked on the sliders.
//
//   ThemeSpec spec = container.read(themePreferenceProvider);
//   container.notifier(themePreferenceProvider).setAppearance(ThemeAppearance::dark);

#include <optional>

#include "core/state/container.h"
#include "core/theme/model/color.h"
#include "core/theme/model/theme_spec.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

// "theme.preset"; absent, empty or unknown gives spring.
ThemePresetId themePresetIdFromPrefs(const PrefsStore& store);
// "theme.appearance"; absent, empty or unknown gives system.
ThemeAppearance themeAppearanceFromPrefs(const PrefsStore& store);
// The whole choice, the colours from their 32-bit ARGB integers and the hues
// as stored; a key that is absent or not a number leaves its part empty.
ThemeSpec themeSpecFromPrefs(const PrefsStore& store);

// Colours of the theme page's sliders (HSL, alpha 1); the hue must lie in
// 0..360. The accent has lightness 0.40 and saturation clamped to 0..1; the
// paper lightness 0.94 and saturation clamped to 0..0.5.
Color themeCustomSeedFromSliders(double hue, double saturation);
Color themeCustomPaperFromSliders(double hue, double saturation);

// Every operation writes the store first and then rebuilds the value from the
// store, so the value is exactly what the file holds. A failed write throws
// and keeps the previous value.
class ThemePreferenceNotifier : public Notifier<ThemeSpec> {
 public:
  ThemeSpec build() override;

  // Choosing custom while no seed is stored also stores spring's accent as
  // the seed.
  void setPreset(ThemePresetId preset);
  void setAppearance(ThemeAppearance appearance);
  // Switches to the custom preset with this accent.
  void setCustomSeed(Color color, double hue);
  // None removes the paper colour and its hue; a colour needs its hue
  // (std::invalid_argument "A custom paper colour needs its hue." otherwise).
  void setCustomPaper(std::optional<Color> color, std::optional<double> hue = std::nullopt);

 private:
  void rebuild();
};

inline constexpr auto themePreferenceProvider = makeNotifierProvider<ThemePreferenceNotifier>("themePreferenceProvider");

}  // namespace lumenar
