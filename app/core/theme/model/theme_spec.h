#pragma once

// The theme choice: a preset palette, an appearance, and for the custom preset
// an accent and an optional paper colour with the hues the user picked.

#include <array>
#include <optional>
#include <string_view>

#include "core/theme/model/color.h"

namespace lumenar {

enum class ThemePresetId { spring, dawn, lavender, harvest, ink, classic, custom };
inline constexpr std::array<ThemePresetId, 7> kThemePresetIds = {
    ThemePresetId::spring, ThemePresetId::dawn,    ThemePresetId::lavender, ThemePresetId::harvest,
    ThemePresetId::ink,    ThemePresetId::classic, ThemePresetId::custom};

enum class ThemeAppearance { system, light, dark };
inline constexpr std::array<ThemeAppearance, 3> kThemeAppearances = {
    ThemeAppearance::system, ThemeAppearance::light, ThemeAppearance::dark};

// The names are the stored forms ("spring", ..., "custom"; "system", "light",
// "dark"). Parsing is exact and case-sensitive; anything else gives none.
std::string_view themePresetIdName(ThemePresetId preset);
std::optional<ThemePresetId> themePresetIdFromName(std::string_view name);
std::string_view themeAppearanceName(ThemeAppearance appearance);
std::optional<ThemeAppearance> themeAppearanceFromName(std::string_view name);

// The accent of spring, also the custom preset's accent when it has none.
inline constexpr Color kSpringSeedColor{0xFF1F7A56};

// An immutable value. It deliberately has no equality: every rebuild of the
// choice counts as a change for whoever holds it, even when nothing differs.
struct ThemeSpec {
  ThemePresetId preset = ThemePresetId::spring;
  ThemeAppearance appearance = ThemeAppearance::system;
  std::optional<Color> customSeed;
  // Paper of the custom preset in light mode; none gives plain surfaces.
  std::optional<Color> customPaper;
  std::optional<double> customSeedHue;
  std::optional<double> customPaperHue;

  // Copies with one part replaced.
  ThemeSpec withPreset(ThemePresetId value) const;
  ThemeSpec withAppearance(ThemeAppearance value) const;
  ThemeSpec withCustomSeed(std::optional<Color> color, std::optional<double> hue = std::nullopt) const;
  ThemeSpec withCustomPaper(std::optional<Color> color, std::optional<double> hue = std::nullopt) const;

  // The preset's accent; for custom its accent, or spring's when it has none.
  Color seedColor() const;
  // The preset's light-mode paper: none for classic, the custom paper (if
  // any) for custom.
  std::optional<Color> lightPaper() const;

  // The HSL hue of the colour in degrees; a grey (saturation below 0.001) has
  // no hue of its own and takes the fallback when one is given.
  static double hueFromColor(Color color, std::optional<double> fallbackHue);
};

}  // namespace lumenar
