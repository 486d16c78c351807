#include "core/theme/model/hct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace lumenar {
namespace {

// HCT of sRGB colours as the reference colour utilities give them. Tone
// depends only on the luminance row of the sRGB matrix and agrees to the last
// digit; hue and chroma agree to a few thousandths (the reference's X and Z
// rows differ from the standard's in the fifth decimal).
struct HctCase {
  std::uint32_t argb;
  double hue, chroma, tone;
};
constexpr HctCase kFromColor[] = {
    {0xFF1F7A56, 164.554403840, 41.1387138673, 45.4725097169},
    {0xFFC2505C, 14.7469156013, 56.0978976027, 49.4710667458},
    {0xFF8A3A78, 340.855159262, 50.7444383471, 37.4545831039},
    {0xFF8E7616, 94.8374430526, 40.9727379294, 50.4118072235},
    {0xFF3E3B96, 286.915998391, 51.1480650997, 30.2887375682},
    {0xFF0074D9, 260.643324715, 60.7747000240, 48.8846215947},
    {0xFFFF0000, 27.4082251372, 113.357887394, 53.2328817858},
    {0xFF00FF00, 142.139893508, 108.410060520, 87.7370334735},
    {0xFF0000FF, 282.788179562, 87.2306936803, 32.3025866672},
    {0xFFFFFFFF, 209.491959474, 2.86903520368, 100.000000000},
    {0xFF808080, 209.493825570, 1.89602161500, 53.5850134522},
    {0xFFFFFF00, 111.051139593, 75.5094876235, 97.1382469813},
    {0xFF00FFFF, 196.544900006, 58.9544093747, 91.1165211095},
};

double hueDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

TEST(HctTest, FromColorMatchesReferenceValues) {
  for (const HctCase& c : kFromColor) {
    SCOPED_TRACE(testing::Message() << std::hex << c.argb);
    const Hct hct = Hct::fromColor(Color(c.argb));
    EXPECT_NEAR(hct.hue(), c.hue, 0.02);
    EXPECT_NEAR(hct.chroma(), c.chroma, 0.03);
    EXPECT_NEAR(hct.tone(), c.tone, 1e-7);
  }
}

TEST(HctTest, BlackHasNoHueChromaOrTone) {
  const Hct black = Hct::fromColor(Color(0xFF000000));
  EXPECT_DOUBLE_EQ(black.hue(), 0.0);
  EXPECT_DOUBLE_EQ(black.chroma(), 0.0);
  EXPECT_DOUBLE_EQ(black.tone(), 0.0);
}

// Solutions of the reference for requests inside and outside the gamut.
struct SolveCase {
  double hue, chroma, tone;
  std::uint32_t argb;
};
constexpr SolveCase kSolve[] = {
    {30, 200, 50, 0xFFE72600},  {270, 10, 99, 0xFFFEFBFF},  {120, 80, 95, 0xFFE0FF38},
    {200, 50, 5, 0xFF001415},   {0, 0, 50, 0xFF777777},     {156.5, 36, 40, 0xFF2E6A44},
    {282, 48, 60, 0xFF8289E0},  {350, 120, 70, 0xFFFF80C6}, {90, 60, 90, 0xFFFFDF92},
    {250, 100, 30, 0xFF004A78}, {10, 16, 20, 0xFF43292D},   {60, 24, 80, 0xFFEFBD94},
};

TEST(HctTest, FromMatchesReferenceSolutions) {
  for (const SolveCase& c : kSolve) {
    SCOPED_TRACE(testing::Message() << c.hue << " " << c.chroma << " " << c.tone);
    EXPECT_EQ(Hct::from(c.hue, c.chroma, c.tone).toColor(), Color(c.argb));
  }
}

// Every sRGB colour is its own solution: asking for its hue, chroma and tone
// gives it back exactly.
TEST(HctTest, SrgbColoursRoundTrip) {
  int checked = 0;
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 15) {
      for (int b = 0; b < 256; b += 15) {
        const Color color = Color::fromArgb(255, r, g, b);
        const Hct hct = Hct::fromColor(color);
        ASSERT_EQ(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toColor(), color)
            << r << "," << g << "," << b;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 18 * 18 * 18);
}

// A chroma beyond the gamut gives the most colourful colour of that hue and
// tone: same tone, same hue, less chroma; a little less chroma is then
// reachable exactly.
TEST(HctTest, UnreachableChromaIsCutAtTheGamut) {
  for (double hue : {0.0, 45.0, 110.0, 180.0, 265.0, 320.0}) {
    for (double tone : {10.0, 50.0, 90.0}) {
      SCOPED_TRACE(testing::Message() << hue << " " << tone);
      const Hct cut = Hct::from(hue, 500.0, tone);
      EXPECT_NEAR(cut.tone(), tone, 0.5);
      EXPECT_LT(hueDistance(cut.hue(), hue), 2.0);
      EXPECT_LT(cut.chroma(), 500.0);
      const Hct inside = Hct::from(hue, cut.chroma() * 0.5, tone);
      EXPECT_NEAR(inside.chroma(), cut.chroma() * 0.5, 1.0);
      EXPECT_NEAR(inside.tone(), tone, 0.5);
    }
  }
}

TEST(HctTest, ToneExtremesAreBlackAndWhiteForEveryHue) {
  for (double hue : {0.0, 90.0, 200.0, 359.0}) {
    const TonalPalette palette(hue, 48.0);
    EXPECT_EQ(palette.tone(0), Color(0xFF000000));
    EXPECT_EQ(palette.tone(100), Color(0xFFFFFFFF));
  }
}

TEST(HctTest, HueIsWrappedIntoOneTurn) {
  EXPECT_EQ(Hct::from(-90.0, 30.0, 50.0).toColor(), Hct::from(270.0, 30.0, 50.0).toColor());
  EXPECT_EQ(Hct::from(725.0, 30.0, 50.0).toColor(), Hct::from(5.0, 30.0, 50.0).toColor());
  EXPECT_DOUBLE_EQ(TonalPalette(420.0, 10.0).hue(), 60.0);
}

TEST(HctTest, OutOfRangeRequestsStayInRange) {
  EXPECT_EQ(Hct::from(120.0, 40.0, 150.0).toColor(), Color(0xFFFFFFFF));
  EXPECT_EQ(Hct::from(120.0, 40.0, -20.0).toColor(), Color(0xFF000000));
  EXPECT_EQ(Hct::from(120.0, -40.0, 50.0).toColor(), Hct::from(0.0, 0.0, 50.0).toColor());
  EXPECT_EQ(Hct::from(std::nan(""), 40.0, 50.0).toColor(), Hct::from(0.0, 40.0, 50.0).toColor());
  EXPECT_EQ(Hct::from(120.0, std::nan(""), 50.0).toColor(), Color(0xFF777777));
  EXPECT_EQ(Hct::from(120.0, 40.0, std::nan("")).toColor(), Color(0xFF000000));
}

TEST(HctTest, LstarAndLuminanceAreInverse) {
  EXPECT_NEAR(yFromLstar(50.0), 18.418651851244416, 1e-12);
  EXPECT_DOUBLE_EQ(yFromLstar(0.0), 0.0);
  EXPECT_NEAR(yFromLstar(100.0), 100.0, 1e-12);
  // Both branches of the curve: the linear toe and the cube root.
  for (double l : {0.5, 5.0, 7.9, 8.1, 25.0, 60.0, 99.0}) {
    EXPECT_NEAR(lstarFromY(yFromLstar(l)), l, 1e-10) << l;
  }
}

}  // namespace
}  // namespace lumenar
