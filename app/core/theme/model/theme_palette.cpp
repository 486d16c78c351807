/*
 * Derives highlight and tab colours by working in HSL. Tab colours start from a hue per role, are
 * packed into a 24-bit reference, and are unpacked again for fills and washes, so these share the
 * reference's 8-bit rounding. Highlight colours come from a fixed table by term index, or from the
 * scheme's primary colour for phrases.
 */
#include "core/theme/model/theme_palette.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

// The tracker's colour references and pastel fills, which the tab kinds share.
Color colorFromRef(std::uint32_t ref) {
  // Bits above the low 24 are ignored: 0x112233 gives red 0x33, green 0x22 and blue 0x11.
  return Color::fromArgb(255, static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                         static_cast<int>((ref >> 16) & 0xFF));
}

std::uint32_t refFromColor(Color color) {
  return static_cast<std::uint32_t>(color.blue()) << 16 | static_cast<std::uint32_t>(color.green()) << 8 |
         static_cast<std::uint32_t>(color.red());
}

Color pastelFill(std::uint32_t ref, Brightness brightness) {
  HslColor hsl = HslColor::fromColor(colorFromRef(ref));
  if (brightness == Brightness::dark) {
    // Squeezes lightness into 0.3 to 0.5, so a pastel of 0.8 becomes 0.46.
    hsl.lightness = 0.2 * hsl.lightness + 0.3;
    // Near-greys become fully neutral, so that a faint tint is not carried into dark mode; a
    // saturation of 0.65 is capped at 0.55.
    hsl.saturation = hsl.saturation < 0.04 ? 0.0 : std::clamp(hsl.saturation, 0.0, 0.55);
  }
  return hsl.toColor();
}

double roleHue(NewTabPaletteRole role) {
  switch (role) {
    case NewTabPaletteRole::search: return 28.0;
    case NewTabPaletteRole::reader: return 210.0;
    case NewTabPaletteRole::tracker: return 275.0;
    case NewTabPaletteRole::mintBackground: return 150.0;
  }
  // Reached only by a value that is not one of the enumerators.
  return 0.0;
}

std::size_t paletteIndex(std::int64_t termIndex) {
  const std::int64_t n = static_cast<std::int64_t>(kKeywordHighlightPalette.size());
  // The remainder takes the sign of termIndex, so n is added and the remainder taken again: with
  // 10 colours, -1 gives 9, -10 gives 0 and 13 gives 3.
  return static_cast<std::size_t>(((termIndex % n) + n) % n);
}

}  // namespace

Color keywordHighlightBackground(std::int64_t termIndex) {
  return kKeywordHighlightPalette[paletteIndex(termIndex)];
}

Color keywordHighlightInk(std::int64_t termIndex) {
  const HslColor highlight = HslColor::fromColor(keywordHighlightBackground(termIndex));
  // A grey highlight has saturation 0, so its ink is neutral too.
  return HslColor{1.0, highlight.hue, 0.2 * highlight.saturation, 0.05}.toColor();
}

Color keywordHighlightPhraseInk(const ColorScheme& scheme) {
  const HslColor primary = HslColor::fromColor(scheme.primary);
  // The saturation is fixed and not scaled from the primary; the exact zero test keeps a grey
  // primary from producing tinted ink.
  return HslColor{1.0, primary.hue, primary.saturation == 0.0 ? 0.0 : 0.2, 0.05}.toColor();
}

Color keywordHighlightPhraseBackground(const ColorScheme& scheme) {
  const HslColor primary = HslColor::fromColor(scheme.primary);
  // The clamp keeps the tint visible but not glaring: 0.2 is raised to 0.45 and 1.0 lowered to
  // 0.85.
  return HslColor{1.0, primary.hue, std::clamp(primary.saturation, 0.45, 0.85), 0.8}.toColor();
}

std::uint32_t newTabPaletteColorRef(NewTabPaletteRole role) {
  return refFromColor(HslColor{1.0, roleHue(role), 0.65, 0.8}.toColor());
}

Color newTabPaletteFill(NewTabPaletteRole role, Brightness brightness) {
  return pastelFill(newTabPaletteColorRef(role), brightness);
}

Color newTabPaletteOnFill(NewTabPaletteRole role, Brightness brightness) {
  // Takes the fill for the same brightness, so the text follows any change to the fill.
  return inkOnFill(newTabPaletteFill(role, brightness));
}

Color newTabPaletteWash(NewTabPaletteRole role, Brightness brightness) {
  const HslColor ref = HslColor::fromColor(colorFromRef(newTabPaletteColorRef(role)));
  const bool dark = brightness == Brightness::dark;
  // From the reference's saturation of about 0.65 this leaves about 0.23 in dark mode and 0.16 in
  // light mode.
  return HslColor{1.0, ref.hue, ref.saturation * (dark ? 0.35 : 0.25), dark ? 0.18 : 0.94}.toColor();
}

Color newTabBackgroundWash(NewTabPaletteRole role, Brightness brightness) {
  if (brightness == Brightness::light) {
    switch (role) {
      case NewTabPaletteRole::search: return Color{0xFFF8D7B8};
      case NewTabPaletteRole::tracker: return Color{0xFFDDD4F3};
      case NewTabPaletteRole::mintBackground: return Color{0xFFCFEAD9};
      // Has no fixed light colour and, like every role in dark mode, falls through to the computed
      // wash.
      case NewTabPaletteRole::reader: break;
    }
  }
  return newTabPaletteWash(role, brightness);
}

}  // namespace lumenar
