/*
 * Turns a theme choice into the id of an icon image, and an id into its asset path. Two presets
 * map straight to an id; the others are reduced to a hue in degrees, which nearestHueStep snaps to
 * the 30-degree grid and nearestHueId writes as text.
 */
#include "core/theme/model/app_icon_hue.h"

#include <charconv>
#include <cmath>

#include "core/theme/model/color.h"

namespace lumenar {

std::string hueIdFor(const ThemeSpec& choice) {
  switch (choice.preset) {
    case ThemePresetId::spring:
      return "spring";
    case ThemePresetId::classic:
      return "classic";
    case ThemePresetId::custom:
      return nearestHueId(ThemeSpec::hueFromColor(choice.customSeed.value_or(kSpringSeedColor), choice.customSeedHue));
    case ThemePresetId::dawn:
    case ThemePresetId::lavender:
    case ThemePresetId::harvest:
    case ThemePresetId::ink:
      break;
  }
  return nearestHueId(HslColor::fromColor(choice.seedColor()).hue);
}

int nearestHueStep(double hue) {
  if (!std::isfinite(hue)) return 0;
  double m = std::fmod(hue, 360.0);
  // fmod keeps the sign of its argument: -20 stays -20, becomes 340 here and then rounds to 330.
  if (m < 0) m += 360.0;
  // std::round takes halves away from zero, so 15 gives 30 and 345 gives 360.
  const int step = 30 * static_cast<int>(std::round(m / 30.0));
  return step % 360;
}

std::string nearestHueId(double hue) {
  // Room for the largest step, 330; to_chars writes no terminator, hence the end pointer.
  char text[3];
  const auto end = std::to_chars(text, text + sizeof text, nearestHueStep(hue)).ptr;
  const std::string digits(text, end);
  return "h" + std::string(3 - digits.size(), '0') + digits;
}

std::string appIconPngAsset(std::string_view id) {
  if (id == "spring") return "assets/graphics/lumenar_app_icon.png";
  return "assets/graphics/app_icon_hues/" + std::string(id) + ".png";
}

}  // namespace lumenar
