/*
 * Picks row backgrounds from the colour scheme and mixes translucent tints into them with integer
 * arithmetic. A table row is layered in a fixed order, the stripe or the selected tint first and
 * the hover tint on top.
 */
#include "core/widgets/model/desktop_table_colors.h"

namespace lumenar {

namespace {

constexpr double kHoverOpacity = 0.06;
constexpr double kSelectedOpacity = 0.35;

Color selectedTint(const ColorScheme& scheme) { return scheme.primaryContainer.withOpacity(kSelectedOpacity); }

}  // namespace

Color alphaBlend(Color foreground, Color background) {
  const int alpha = foreground.alpha();
  // Also keeps outAlpha above 0 further down, so the division there is defined.
  if (alpha == 0) return background;
  const int inverse = 255 - alpha;
  if (background.isOpaque()) {
    // The weights add up to 255 and the division truncates: alpha 15 with front 28 over back 250
    // gives 60420 / 255 = 236.
    auto mix = [&](int front, int back) { return (alpha * front + inverse * back) / 255; };
    return Color::fromArgb(255, mix(foreground.red(), background.red()), mix(foreground.green(), background.green()),
                           mix(foreground.blue(), background.blue()));
  }
  // The background counts only as far as the foreground lets it through: alpha 51 over alpha 100
  // leaves 80, for 131 in all.
  const int backAlpha = background.alpha() * inverse / 255;
  const int outAlpha = alpha + backAlpha;
  auto mix = [&](int front, int back) { return (front * alpha + back * backAlpha) / outAlpha; };
  return Color::fromArgb(outAlpha, mix(foreground.red(), background.red()),
                         mix(foreground.green(), background.green()), mix(foreground.blue(), background.blue()));
}

Color desktopTableStripeColor(const ColorScheme& scheme, int rowIndex) {
  // Comparing with 0 also catches negative odd indexes, whose remainder is −1.
  return rowIndex % 2 != 0 ? scheme.surfaceContainerLow : scheme.surface;
}

Color desktopTableHoverFill(const ColorScheme& scheme, Color color) {
  return alphaBlend(scheme.onSurface.withOpacity(kHoverOpacity), color);
}

Color desktopTableRowFill(const ColorScheme& scheme, bool highlighted, int rowIndex, bool selected) {
  const Color base =
      selected ? alphaBlend(selectedTint(scheme), scheme.surface) : desktopTableStripeColor(scheme, rowIndex);
  return highlighted ? desktopTableHoverFill(scheme, base) : base;
}

std::optional<Color> desktopTableRowColor(const ThemeData& theme, bool selected) {
  if (!selected) return std::nullopt;
  return selectedTint(theme.colorScheme);
}

}  // namespace lumenar
