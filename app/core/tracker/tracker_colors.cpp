/*
 * Turns a tracker's stored colour reference into opaque screen colours, and a picked colour back
 * into a reference. The theme derivations share one path: the reference becomes a Color, then hue,
 * saturation and lightness, of which the lightness and sometimes the saturation are recomputed
 * while the hue is carried over. The two legibility functions start from finished colours instead
 * and measure contrast against a backdrop. No state is kept, so calls may come in any order.
 */
#include "core/tracker/tracker_colors.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

// Below this saturation a colour reads as grey and keeps no tint.
constexpr double kGreySaturation = 0.04;

int channel(std::int64_t colorRef, int shift) { return static_cast<int>((colorRef >> shift) & 0xFF); }

HslColor hslOfRef(std::int64_t colorRef) { return HslColor::fromColor(colorRefToColor(colorRef)); }

Color opaqueHsl(double hue, double saturation, double lightness) {
  return HslColor{1.0, hue, saturation, lightness}.toColor();
}

// For example 0.03 gives 0, 0.4 stays 0.4 and 1.0 becomes 0.55.
double darkFillSaturation(double saturation) {
  return saturation < kGreySaturation ? 0.0 : std::clamp(saturation, 0.0, 0.55);
}

// Each channel of `over` laid on `under` at that opacity.
Color blended(Color over, Color under, double opacity) {
  const auto mix = [opacity](int a, int b) { return static_cast<int>(std::lround(a * opacity + b * (1 - opacity))); };
  return Color::fromArgb(255, mix(over.red(), under.red()), mix(over.green(), under.green()),
                         mix(over.blue(), under.blue()));
}

// A light theme takes more from lighter fills: 0.8 loses 0.196 and becomes 0.604. A dark theme
// takes a flat 0.16, so 0.46 becomes 0.30. The clamp catches fills that are nearly black already.
double deeperLightness(double lightness, Brightness brightness) {
  const double lowered =
      brightness == Brightness::light ? lightness - (0.12 * lightness + 0.1) : lightness - 0.16;
  return std::clamp(lowered, 0.0, 1.0);
}

}  // namespace

Color colorRefToColor(std::int64_t colorRef) {
  return Color::fromArgb(255, channel(colorRef, 0), channel(colorRef, 8), channel(colorRef, 16));
}

std::int64_t colorToColorRef(Color color) {
  return static_cast<std::int64_t>(color.blue()) << 16 | static_cast<std::int64_t>(color.green()) << 8 |
         static_cast<std::int64_t>(color.red());
}

Color trackerOnFillColor(Color fill) { return inkOnFill(fill); }

Color trackerLegibleInk(Color ink, Color backdrop) {
  if (contrastRatio(ink, backdrop) >= kTextContrast) return ink.withAlpha(255);
  const HslColor hsl = HslColor::fromColor(ink);
  // Towards black on a backdrop that black stands out from more than white,
  // else towards white: one of the two always reads. The luminance grows with
  // the lightness, so the nearest lightness that reads is found by halving.
  const bool darken =
      contrastRatio(Color{0xFF000000}, backdrop) >= contrastRatio(Color{0xFFFFFFFF}, backdrop);
  const auto at = [&hsl](double lightness) { return opaqueHsl(hsl.hue, hsl.saturation, lightness); };
  // Throughout the search `reads` holds a lightness that passes and `fails` one that does not; the
  // ink's own lightness has just failed the test above.
  double reads = darken ? 0.0 : 1.0;
  double fails = hsl.lightness;
  // 24 halvings leave a gap below one ten-millionth, far finer than an 8-bit channel can show.
  for (int step = 0; step < 24; ++step) {
    const double middle = (reads + fails) / 2;
    (contrastRatio(at(middle), backdrop) >= kTextContrast ? reads : fails) = middle;
  }
  // The passing end is returned, since the last middle may have failed.
  return at(reads);
}

Color trackerLegibleDim(Color ink, Color backdrop, double opacity) {
  for (double step = std::clamp(opacity, 0.0, 1.0); step < 1.0; step += 0.05) {
    const Color dimmed = blended(ink, backdrop, step);
    if (contrastRatio(dimmed, backdrop) >= kTextContrast) return dimmed;
  }
  // Full opacity is returned without a contrast test, so the ink should already read on this
  // backdrop, for instance by coming from trackerLegibleInk.
  return ink.withAlpha(255);
}

Color trackerPastelFill(std::int64_t colorRef, Brightness brightness, bool deeper) {
  const HslColor ref = hslOfRef(colorRef);
  const bool light = brightness == Brightness::light;
  // The default reference has lightness 0.8, which a dark theme turns into 0.46. Any reference
  // lands between 0.3 and 0.5 there, before `deeper` is applied.
  double lightness = light ? ref.lightness : ref.lightness * 0.2 + 0.3;
  if (deeper) lightness = deeperLightness(lightness, brightness);
  const double saturation = light ? ref.saturation : darkFillSaturation(ref.saturation);
  return opaqueHsl(ref.hue, saturation, lightness);
}

Color trackerPastelInk(std::int64_t colorRef, Brightness brightness) {
  const HslColor ref = hslOfRef(colorRef);
  // Squeezes every lightness into a narrow band, 0.18 to 0.42 in a light theme and 0.62 to 0.88 in
  // a dark one, so the ink stays apart from the fill.
  const double lightness =
      brightness == Brightness::light ? ref.lightness * 0.24 + 0.18 : ref.lightness * 0.26 + 0.62;
  return opaqueHsl(ref.hue, ref.saturation, lightness);
}

Color trackerAccent(std::int64_t colorRef, Brightness brightness) { return trackerPastelInk(colorRef, brightness); }

Color trackerPastelWash(std::int64_t colorRef, Color surface) {
  const HslColor ref = hslOfRef(colorRef);
  const double surfaceLightness = HslColor::fromColor(surface).lightness;
  // Luminance picks the direction because lightness misjudges strong hues: pure yellow has
  // lightness 0.5 but luminance near 0.93, so it is darkened to 0.4.
  const double shifted = surface.relativeLuminance() > 0.5 ? surfaceLightness - 0.1 : surfaceLightness + 0.1;
  const double saturation =
      ref.saturation < kGreySaturation ? 0.0 : std::clamp(ref.saturation * 0.45, 0.16, 0.5);
  return opaqueHsl(ref.hue, saturation, std::clamp(shifted, 0.08, 0.92));
}

std::int64_t trackerCustomPastelColorRef(double hue, double saturation, double lightness) {
  return colorToColorRef(opaqueHsl(hue, clampUnit(saturation), clampUnit(lightness)));
}

bool isTrackerPresetColor(std::int64_t colorRef) {
  return std::find(trackerPresetColorRefs.begin(), trackerPresetColorRefs.end(), colorRef) !=
         trackerPresetColorRefs.end();
}

}  // namespace lumenar
