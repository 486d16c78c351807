/*
 * Builds the theme in layers: a colour scheme from the seed, then, in light mode with a paper,
 * surfaces made from that paper. The app bar, text fields and dialogs read their colours from the
 * finished scheme, so the paper step has to come before them. The variant for management dialogs
 * starts from a complete theme and changes text styles only.
 */
#include "core/theme/model/app_theme.h"

namespace lumenar {

namespace {

constexpr Color kDarkInk{0xFF1A1A1A};
constexpr Color kLightInk{0xFFE8E8E8};

// The surfaces of a light scheme made from a paper colour: the same hue,
// stepping darker and greyer towards the highest container.
ColorScheme schemeWithLightPaper(ColorScheme scheme, Color paper, std::optional<double> paperHue) {
  const HslColor p = HslColor::fromColor(paper);
  const double s = p.saturation;
  const double l = p.lightness;
  const double h = ThemeSpec::hueFromColor(paper, paperHue);
  auto tone = [h](double saturation, double lightness) {
    // The clamp matters for dark papers: at lightness 0.10 the highest container would otherwise
    // land at -0.02.
    return HslColor{1.0, h, clampUnit(saturation), clampUnit(lightness)}.toColor();
  };

  scheme.surface = paper;
  scheme.surfaceBright = paper;
  scheme.surfaceTint = paper;
  // For a paper of saturation 0.8 and lightness 0.96, the steps run from 0.7 and 0.94 here to 0.2
  // and 0.84 at the highest container.
  scheme.surfaceDim = tone(0.875 * s, l - 0.02);
  scheme.surfaceContainerLowest = tone(0.75 * s, l - 0.04);
  scheme.surfaceContainerLow = tone(0.625 * s, l - 0.06);
  scheme.surfaceContainer = tone(0.5 * s, l - 0.08);
  scheme.surfaceContainerHigh = tone(0.375 * s, l - 0.10);
  scheme.surfaceContainerHighest = tone(0.25 * s, l - 0.12);
  scheme.onSurface = paper.relativeLuminance() > 0.5 ? kDarkInk : kLightInk;
  scheme.onSurfaceVariant = scheme.onSurface.withOpacity(0.75);
  scheme.outline = tone(0.15 * s, l - 0.18);
  scheme.outlineVariant = tone(0.10 * s, l - 0.12);
  return scheme;
}

}  // namespace

ThemeData AppTheme::themeData(const ThemeSpec& choice, Brightness brightness) {
  ThemeData theme;
  theme.brightness = brightness;
  theme.colorScheme = colorSchemeFromSeed(choice.seedColor(), brightness);

  const std::optional<Color> paper = brightness == Brightness::light ? choice.lightPaper() : std::nullopt;
  if (paper) theme.colorScheme = schemeWithLightPaper(theme.colorScheme, *paper, choice.customPaperHue);
  // A reference, not a copy, taken once the scheme is final.
  const ColorScheme& scheme = theme.colorScheme;

  theme.appBar.backgroundColor = scheme.surface;
  theme.appBar.foregroundColor = scheme.onSurface;

  theme.textField.fillColor = scheme.surfaceContainerHighest;
  theme.textField.border = scheme.outline.withOpacity(0.4);
  theme.textField.enabledBorder = scheme.outline.withOpacity(0.35);
  theme.textField.focusedBorder = scheme.primary;

  if (paper) {
    theme.dialog.backgroundColor = scheme.surface;
    theme.dialog.surfaceTintColor = scheme.surface;
  }

  theme.textTheme = appTextTheme();
  theme.primaryTextTheme = appTextTheme();
  return theme;
}

ThemeData configDialogTheme(const ThemeData& theme) {
  ThemeData dialog = theme;
  dialog.textTheme[TextStyleRole::titleLarge].fontWeight = 600;
  dialog.textTheme[TextStyleRole::titleSmall].fontWeight = 600;
  dialog.textTheme[TextStyleRole::labelLarge].fontWeight = 500;
  // Copies the style as it is now; a later change to bodyMedium in this theme would not reach the
  // menu labels.
  dialog.popupMenuLabelStyle = dialog.textTheme[TextStyleRole::bodyMedium];
  return dialog;
}

}  // namespace lumenar
