#pragma once

// Colours as 32-bit ARGB values, with the HSL view and the relative luminance
// that the theme builder and the palette helpers compute with.

#include <cstdint>

namespace lumenar {

class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t argb) : argb_(argb) {}
  // Channels outside 0..255 are clamped.
  static Color fromArgb(int alpha, int red, int green, int blue);

  constexpr std::uint32_t argb() const { return argb_; }
  constexpr int alpha() const { return static_cast<int>((argb_ >> 24) & 0xFF); }
  constexpr int red() const { return static_cast<int>((argb_ >> 16) & 0xFF); }
  constexpr int green() const { return static_cast<int>((argb_ >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>(argb_ & 0xFF); }
  constexpr bool isOpaque() const { return alpha() == 0xFF; }
  // Alpha as a fraction 0..1.
  constexpr double opacity() const { return alpha() / 255.0; }

  Color withAlpha(int alpha) const;
  // The same colour with alpha round(255 × opacity); opacity is clamped to 0..1.
  Color withOpacity(double opacity) const;

  // WCAG relative luminance of the colour's RGB (alpha ignored), 0..1.
  double relativeLuminance() const;

  bool operator==(const Color&) const = default;

 private:
  std::uint32_t argb_ = 0xFF000000;
};

// A colour as hue (degrees, 0..360), saturation, lightness and alpha (each 0..1).
struct HslColor {
  double alpha = 1.0;
  double hue = 0.0;
  double saturation = 0.0;
  double lightness = 0.0;

  // A grey or black has hue 0 and saturation 0.
  static HslColor fromColor(Color color);
  // Out-of-range fields are clamped; the hue is wrapped into 0..360.
  Color toColor() const;

  bool operator==(const HslColor&) const = default;
};

// A value limited to 0..1.
double clampUnit(double value);

// The least contrast (WCAG) that text keeps against what it is drawn on.
inline constexpr double kTextContrast = 4.5;

// The WCAG contrast ratio of two colours (alpha ignored), 1 to 21.
double contrastRatio(Color a, Color b);

// Text on a fill: of white and 1A1A1A, the one of higher contrast. On the
// few mid-tone fills where neither reaches kTextContrast, black, which
// always does there.
Color inkOnFill(Color fill);

}  // namespace lumenar
