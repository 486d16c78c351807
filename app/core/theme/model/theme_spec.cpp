/*
 * Resolves a theme choice into its accent and light paper colours, and converts presets and
 * appearances to and from their names. Preset data sits in one table indexed by the enum value,
 * while the custom preset takes its colours from the spec itself. The with... methods return
 * changed copies and leave the original as it was.
 */
#include "core/theme/model/theme_spec.h"

namespace lumenar {

namespace {

struct PresetRow {
  ThemePresetId id;
  std::string_view name;
  Color seed;
  std::optional<Color> paper;
};

// The custom row's colours are the fallbacks used when the spec has none.
const std::array<PresetRow, 7>& presetTable() {
  static const std::array<PresetRow, 7> table = {{
      {ThemePresetId::spring, "spring", kSpringSeedColor, Color{0xFFF7F4EE}},
      {ThemePresetId::dawn, "dawn", Color{0xFFC2505C}, Color{0xFFF8F3EE}},
      {ThemePresetId::lavender, "lavender", Color{0xFF8A3A78}, Color{0xFFF6F0F4}},
      {ThemePresetId::harvest, "harvest", Color{0xFF8E7616}, Color{0xFFF8F5EC}},
      {ThemePresetId::ink, "ink", Color{0xFF3E3B96}, Color{0xFFF0F1F7}},
      {ThemePresetId::classic, "classic", Color{0xFF0074D9}, std::nullopt},
      {ThemePresetId::custom, "custom", kSpringSeedColor, std::nullopt},
  }};
  return table;
}

// The index is not checked, so id must be one of the enumerators.
const PresetRow& rowOf(ThemePresetId id) { return presetTable()[static_cast<std::size_t>(id)]; }

// Also indexed by enum value, so the order must match ThemeAppearance.
constexpr std::array<std::string_view, 3> kAppearanceNames = {"system", "light", "dark"};

}  // namespace

std::string_view themePresetIdName(ThemePresetId preset) { return rowOf(preset).name; }

std::optional<ThemePresetId> themePresetIdFromName(std::string_view name) {
  for (const PresetRow& row : presetTable()) {
    if (row.name == name) return row.id;
  }
  return std::nullopt;
}

std::string_view themeAppearanceName(ThemeAppearance appearance) {
  return kAppearanceNames[static_cast<std::size_t>(appearance)];
}

std::optional<ThemeAppearance> themeAppearanceFromName(std::string_view name) {
  for (ThemeAppearance appearance : kThemeAppearances) {
    // Compares with the output of the forward lookup, so the two directions cannot disagree.
    if (themeAppearanceName(appearance) == name) return appearance;
  }
  return std::nullopt;
}

ThemeSpec ThemeSpec::withPreset(ThemePresetId value) const {
  // The custom colours stay in the copy, so switching to another preset and back to custom
  // restores them.
  ThemeSpec copy = *this;
  copy.preset = value;
  return copy;
}

ThemeSpec ThemeSpec::withAppearance(ThemeAppearance value) const {
  ThemeSpec copy = *this;
  copy.appearance = value;
  return copy;
}

ThemeSpec ThemeSpec::withCustomSeed(std::optional<Color> color, std::optional<double> hue) const {
  ThemeSpec copy = *this;
  copy.customSeed = color;
  // Replaced even when no hue is given, so the hue of an earlier colour does not linger beside the
  // new one.
  copy.customSeedHue = hue;
  return copy;
}

ThemeSpec ThemeSpec::withCustomPaper(std::optional<Color> color, std::optional<double> hue) const {
  ThemeSpec copy = *this;
  copy.customPaper = color;
  copy.customPaperHue = hue;
  return copy;
}

Color ThemeSpec::seedColor() const {
  // Returns before the table is read, so the fallback is this constant and not the custom row's
  // seed.
  if (preset == ThemePresetId::custom) return customSeed.value_or(kSpringSeedColor);
  return rowOf(preset).seed;
}

std::optional<Color> ThemeSpec::lightPaper() const {
  if (preset == ThemePresetId::custom) return customPaper;
  return rowOf(preset).paper;
}

double ThemeSpec::hueFromColor(Color color, std::optional<double> fallbackHue) {
  const HslColor hsl = HslColor::fromColor(color);
  // Without a fallback, a grey still returns whatever hue the HSL conversion gave it.
  if (hsl.saturation < 0.001 && fallbackHue) return *fallbackHue;
  return hsl.hue;
}

}  // namespace lumenar
