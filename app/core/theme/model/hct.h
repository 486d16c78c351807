#pragma once

// The HCT colour space: hue and chroma of the CAM16 colour appearance model
// (under the standard viewing conditions: D65 white, an adapting luminance of
// 200/π × the luminance of mid grey, a background of L* 50, average surround),
// and tone, the CIE L* lightness. Tone alone fixes the contrast between two
// colours, which is what makes tonal palettes work.

#include "core/theme/model/color.h"

namespace lumenar {

// CIE relative luminance Y (0..100) and lightness L* (0..100).
double lstarFromY(double y);
double yFromLstar(double lstar);

class Hct {
 public:
  // The sRGB colour with the given tone and hue whose chroma comes closest to
  // the one asked for: the chroma itself when the gamut allows it, else the
  // highest chroma that the gamut holds at that hue and tone. Hue and chroma
  // of the result are those of the colour found (after rounding to 8 bits).
  static Hct from(double hue, double chroma, double tone);
  // Alpha is ignored.
  static Hct fromColor(Color color);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  double tone() const { return tone_; }
  // Always opaque.
  Color toColor() const { return color_; }

 private:
  explicit Hct(Color color);

  Color color_;
  double hue_ = 0.0;
  double chroma_ = 0.0;
  double tone_ = 0.0;
};

// The colours of one hue and chroma at every tone.
class TonalPalette {
 public:
  TonalPalette(double hue, double chroma);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  // Tone 0 is black and tone 100 white, whatever the hue.
  Color tone(double tone) const;

 private:
  double hue_;
  double chroma_;
};

}  // namespace lumenar
