/*
 * Checks the packed ARGB colour and its conversion to and from HSL. The first tests cover channel
 * access, opacity rounding and luminance. The HSL tests compare fromColor with known values, then
 * send a grid of colours through fromColor and toColor and back, and finally give toColor values
 * outside the normal ranges.
 */
#include "core/theme/model/color.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(ColorTest, ChannelsAndClamping) {
  const Color c(0x80112233);
  EXPECT_EQ(c.alpha(), 0x80);
  EXPECT_EQ(c.red(), 0x11);
  EXPECT_EQ(c.green(), 0x22);
  EXPECT_EQ(c.blue(), 0x33);
  EXPECT_FALSE(c.isOpaque());
  // Arguments run alpha, red, green, blue, and each is clamped to 0..255: 300 becomes 255 and -5
  // becomes 0.
  EXPECT_EQ(Color::fromArgb(300, -5, 128, 255), Color(0xFF0080FF));
  EXPECT_EQ(Color().argb(), 0xFF000000u);
}

TEST(ColorTest, OpacityRoundsToTheNearestAlpha) {
  const Color ink(0xFF1A1A1A);
  EXPECT_EQ(ink.withOpacity(0.75), Color(0xBF1A1A1A));  // 191.25
  EXPECT_EQ(ink.withOpacity(0.35).alpha(), 89);         // 89.25
  EXPECT_EQ(ink.withOpacity(0.4).alpha(), 102);
  EXPECT_EQ(ink.withOpacity(1.5).alpha(), 255);
  EXPECT_EQ(ink.withOpacity(-1.0).alpha(), 0);
}

TEST(ColorTest, RelativeLuminance) {
  EXPECT_DOUBLE_EQ(Color(0xFFFFFFFF).relativeLuminance(), 1.0);
  EXPECT_DOUBLE_EQ(Color(0xFF000000).relativeLuminance(), 0.0);
  // 128 / 255 is about 0.502, but the sRGB curve is undone first, which leaves about 0.216.
  EXPECT_NEAR(Color(0xFF808080).relativeLuminance(), 0.2158605, 1e-6);
  EXPECT_NEAR(Color(0xFF00FF00).relativeLuminance(), 0.7152, 1e-12);
  // Alpha plays no part.
  EXPECT_DOUBLE_EQ(Color(0x00FFFFFF).relativeLuminance(), 1.0);
}

struct HslCase {
  std::uint32_t argb;
  double hue, saturation, lightness;
};

TEST(HslColorTest, FromColor) {
  // For 0xFF1F7A56 the channels are 31, 122 and 86: lightness (122 + 31) / 510 = 0.3, saturation
  // 91 / 153, hue 60 * (2 + 55 / 91), about 156.26.
  const HslCase cases[] = {
      {0xFFFF0000, 0, 1, 0.5},
      {0xFF00FF00, 120, 1, 0.5},
      {0xFF0000FF, 240, 1, 0.5},
      {0xFFFF00FF, 300, 1, 0.5},
      {0xFFFFFFFF, 0, 0, 1},
      {0xFF000000, 0, 0, 0},
      {0xFF808080, 0, 0, 128.0 / 255},
      {0xFF1F7A56, 156.2637362637, 0.5947712418, 0.3},
      {0xFFC2505C, 353.6842105263, 0.4830508475, 0.5372549020},
  };
  for (const HslCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.argb);
    const HslColor hsl = HslColor::fromColor(Color(c.argb));
    EXPECT_NEAR(hsl.hue, c.hue, 1e-9);
    EXPECT_NEAR(hsl.saturation, c.saturation, 1e-9);
    EXPECT_NEAR(hsl.lightness, c.lightness, 1e-9);
    EXPECT_DOUBLE_EQ(hsl.alpha, 1.0);
  }
  EXPECT_NEAR(HslColor::fromColor(Color(0x80FF0000)).alpha, 128.0 / 255, 1e-12);
}

TEST(HslColorTest, EveryColourSurvivesTheRoundTrip) {
  // Steps of 5 reach both 0 and 255, giving 52 values a channel. The match must be exact, so
  // rounding in toColor has to undo the division by 255.
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 5) {
        const Color color = Color::fromArgb(255, r, g, b);
        ASSERT_EQ(HslColor::fromColor(color).toColor(), color) << r << "," << g << "," << b;
      }
    }
  }
}

TEST(HslColorTest, ToColorWrapsHueAndClampsTheRest) {
  EXPECT_EQ((HslColor{1, 360, 1, 0.5}).toColor(), Color(0xFFFF0000));
  // -120 wraps to 240, blue; 480 on the next line wraps to 120, green.
  EXPECT_EQ((HslColor{1, -120, 1, 0.5}).toColor(), Color(0xFF0000FF));
  EXPECT_EQ((HslColor{1, 480, 1, 0.5}).toColor(), Color(0xFF00FF00));
  EXPECT_EQ((HslColor{1, 0, 2, 0.5}).toColor(), Color(0xFFFF0000));
  EXPECT_EQ((HslColor{1, 0, 1, -0.2}).toColor(), Color(0xFF000000));
  // Alpha 0.5 * 255 = 127.5 rounds up to 0x80.
  EXPECT_EQ((HslColor{0.5, 0, 0, 1}).toColor(), Color(0x80FFFFFF));
}

}  // namespace
}  // namespace lumenar
