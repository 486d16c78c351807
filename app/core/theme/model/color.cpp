/*
 * Packs colours into ARGB, converts them to and from HSL and measures WCAG contrast. Fractions
 * return to bytes through channelFromUnit, which limits and rounds them, so a small overshoot in
 * the arithmetic cannot spill into the neighbouring channel. Contrast is computed from relative
 * luminance, and inkOnFill chooses a text colour by comparing contrast ratios.
 */
#include "core/theme/model/color.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

int clampChannel(int value) { return std::clamp(value, 0, 255); }

// Rounds to the nearest byte: 0.75 is 191.25 and gives 191.
int channelFromUnit(double value) {
  return clampChannel(static_cast<int>(std::lround(clampUnit(value) * 255.0)));
}

// WCAG's sRGB transfer function, with its 0.03928 threshold.
double linearizeForLuminance(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double clampUnit(double value) {
  // A NaN compares false with both bounds and would come through the clamp unchanged.
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, 0.0, 1.0);
}

Color Color::fromArgb(int alpha, int red, int green, int blue) {
  return Color((static_cast<std::uint32_t>(clampChannel(alpha)) << 24) |
               (static_cast<std::uint32_t>(clampChannel(red)) << 16) |
               (static_cast<std::uint32_t>(clampChannel(green)) << 8) |
               static_cast<std::uint32_t>(clampChannel(blue)));
}

Color Color::withAlpha(int alpha) const {
  return Color((argb_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(clampChannel(alpha)) << 24));
}

Color Color::withOpacity(double opacity) const { return withAlpha(channelFromUnit(opacity)); }

double Color::relativeLuminance() const {
  // The weights add up to 1, so white has luminance 1 and black 0.
  return 0.2126 * linearizeForLuminance(red()) + 0.7152 * linearizeForLuminance(green()) +
         0.0722 * linearizeForLuminance(blue());
}

HslColor HslColor::fromColor(Color color) {
  const double r = color.red() / 255.0;
  const double g = color.green() / 255.0;
  const double b = color.blue() / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;

  double hue = 0.0;
  if (delta > 0.0) {
    if (max == r) {
      // Negative when blue exceeds green: FF0080 gives about -30, which the wrap below turns into
      // about 330.
      hue = 60.0 * std::fmod((g - b) / delta, 6.0);
    } else if (max == g) {
      hue = 60.0 * ((b - r) / delta + 2.0);
    } else {
      hue = 60.0 * ((r - g) / delta + 4.0);
    }
    if (hue < 0.0) hue += 360.0;
  }
  const double lightness = (max + min) / 2.0;
  // The first two tests keep white, black and greys away from the division, whose divisor is 0 at
  // lightness 0 or 1.
  const double saturation =
      lightness >= 1.0 || delta == 0.0 ? 0.0 : clampUnit(delta / (1.0 - std::abs(2.0 * lightness - 1.0)));
  return {color.opacity(), hue, saturation, lightness};
}

Color HslColor::toColor() const {
  double h = std::isnan(hue) ? 0.0 : std::fmod(hue, 360.0);
  if (h < 0.0) h += 360.0;
  const double s = clampUnit(saturation);
  const double l = clampUnit(lightness);

  // Chroma is the spread between the strongest and weakest channel, and match lifts all three to
  // the wanted lightness. Hue 30 at saturation 1 and lightness 0.5 has chroma 1, secondary 0.5 and
  // match 0, which is FF8000.
  const double chroma = (1.0 - std::abs(2.0 * l - 1.0)) * s;
  const double secondary = chroma * (1.0 - std::abs(std::fmod(h / 60.0, 2.0) - 1.0));
  const double match = l - chroma / 2.0;

  double r = 0.0, g = 0.0, b = 0.0;
  if (h < 60.0) {
    r = chroma, g = secondary;
  } else if (h < 120.0) {
    r = secondary, g = chroma;
  } else if (h < 180.0) {
    g = chroma, b = secondary;
  } else if (h < 240.0) {
    g = secondary, b = chroma;
  } else if (h < 300.0) {
    r = secondary, b = chroma;
  } else {
    r = chroma, b = secondary;
  }
  return Color::fromArgb(channelFromUnit(alpha), channelFromUnit(r + match), channelFromUnit(g + match),
                         channelFromUnit(b + match));
}

double contrastRatio(Color a, Color b) {
  const double la = a.relativeLuminance();
  const double lb = b.relativeLuminance();
  // The 0.05 keeps the divisor above zero for black; white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color inkOnFill(Color fill) {
  const Color white{0xFFFFFFFF};
  const Color dark{0xFF1A1A1A};
  const Color better = contrastRatio(dark, fill) > contrastRatio(white, fill) ? dark : white;
  // Where white falls short, black reads (at 4.58:1 at the least).
  return contrastRatio(better, fill) >= kTextContrast ? better : Color{0xFF000000};
}

}  // namespace lumenar
