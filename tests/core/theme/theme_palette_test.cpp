/*
 * Pins the exact colours of two palettes: keyword highlights, chosen by term index or taken from
 * the scheme's primary, and new-tab tiles, chosen by role and brightness. Most expected values are
 * rebuilt with HslColor and passed through toColor, so equality also covers the rounding to 8
 * bits. The tile tests start from a role's colour reference, unpack it with red in the low byte,
 * and expect the fill and washes to follow from the hue, saturation and lightness read back from
 * it. Text on the fills is judged by contrast ratio.
 */
#include "core/theme/model/theme_palette.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(KeywordHighlightTest, PaletteWrapsEveryTenTerms) {
  EXPECT_EQ(keywordHighlightBackground(0), Color(0xFF99FF99));
  EXPECT_EQ(keywordHighlightBackground(9), Color(0xFFC0C0C0));
  EXPECT_EQ(keywordHighlightBackground(13), Color(0xFF00FFFF));
  EXPECT_EQ(keywordHighlightInk(13), keywordHighlightInk(3));
  EXPECT_EQ(keywordHighlightInk(10), keywordHighlightInk(0));
  // Never a negative index.
  EXPECT_EQ(keywordHighlightBackground(-1), Color(0xFFC0C0C0));
  // In C++ -7 % 10 is -7, so the remainder has to be shifted up by 10 to land on entry 3.
  EXPECT_EQ(keywordHighlightInk(-7), keywordHighlightInk(3));
}

TEST(KeywordHighlightTest, InkIsANearBlackTintedTowardsTheHighlight) {
  for (int i = 0; i < 10; ++i) {
    const HslColor highlight = HslColor::fromColor(keywordHighlightBackground(i));
    // A fifth of the highlight's saturation at lightness 0.05. For 99FF99 (saturation 1) that is
    // 0.2, which spans lightness 0.04 to 0.06 and gives channels 10, 15, 10.
    EXPECT_EQ(keywordHighlightInk(i),
              (HslColor{1, highlight.hue, 0.2 * highlight.saturation, 0.05}).toColor())
        << i;
  }
  EXPECT_EQ(keywordHighlightInk(0), Color(0xFF0A0F0A));  // green: hue 120, saturation 0.2
  EXPECT_EQ(keywordHighlightInk(9), Color(0xFF0D0D0D));  // silver has no saturation
}

TEST(KeywordHighlightTest, PhraseColoursFollowThePrimary) {
  ColorScheme scheme;
  scheme.primary = Color(0xFF226A4C);  // saturation 0.51, hue 154.8
  const HslColor primary = HslColor::fromColor(scheme.primary);
  // The phrase ink uses a flat saturation of 0.2, not a fifth of the primary's. The background
  // keeps the primary's own 0.51 because it already lies between the limits 0.45 and 0.85.
  EXPECT_EQ(keywordHighlightPhraseInk(scheme), (HslColor{1, primary.hue, 0.2, 0.05}).toColor());
  EXPECT_EQ(keywordHighlightPhraseBackground(scheme),
            (HslColor{1, primary.hue, primary.saturation, 0.8}).toColor());

  scheme.primary = Color(0xFF0000FF);  // saturation 1 is held at 0.85
  EXPECT_EQ(keywordHighlightPhraseBackground(scheme), (HslColor{1, 240, 0.85, 0.8}).toColor());
  scheme.primary = Color(0xFF6E6A70);  // faint saturation is raised to 0.45
  EXPECT_EQ(keywordHighlightPhraseBackground(scheme),
            (HslColor{1, HslColor::fromColor(scheme.primary).hue, 0.45, 0.8}).toColor());

  scheme.primary = Color(0xFF777777);  // a grey primary gives a grey ink
  EXPECT_EQ(keywordHighlightPhraseInk(scheme), (HslColor{1, 0, 0, 0.05}).toColor());
  // The floor of 0.45 holds for greys too. With no hue to go by, hue 0 is used, so the background
  // is a pale red while the ink stays neutral.
  EXPECT_EQ(keywordHighlightPhraseBackground(scheme), (HslColor{1, 0, 0.45, 0.8}).toColor());
}

TEST(NewTabPaletteTest, ColourReferencesHaveRedInTheLowByte) {
  // HSL(28, 0.65, 0.8) is rgb(237, 202, 171).
  EXPECT_EQ(newTabPaletteColorRef(NewTabPaletteRole::search), 0xABCAEDu);
  for (NewTabPaletteRole role : {NewTabPaletteRole::search, NewTabPaletteRole::reader,
                                 NewTabPaletteRole::tracker, NewTabPaletteRole::mintBackground}) {
    const std::uint32_t ref = newTabPaletteColorRef(role);
    // The reference uses 24 bits only: ABCAED is blue AB, green CA, red ED, with nothing in the
    // alpha position.
    EXPECT_EQ(ref >> 24, 0u);
    const Color color = Color::fromArgb(255, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
    const HslColor hsl = HslColor::fromColor(color);
    // The tolerances absorb 8-bit rounding. For the search colour the channels span 237 - 171 =
    // 66, and 66 / (510 - 408) gives 0.647 instead of 0.65.
    EXPECT_NEAR(hsl.saturation, 0.65, 0.01);
    EXPECT_NEAR(hsl.lightness, 0.8, 0.005);
  }
  // Indexed by the enumerator's numeric value, so this list has to stay in the order search,
  // reader, tracker, mintBackground.
  const double hues[] = {28, 210, 275, 150};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t ref = newTabPaletteColorRef(static_cast<NewTabPaletteRole>(i));
    const Color color = Color::fromArgb(255, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
    EXPECT_NEAR(HslColor::fromColor(color).hue, hues[i], 0.5) << i;
  }
}

TEST(NewTabPaletteTest, FillsArePastelInLightAndMutedInDark) {
  const std::uint32_t ref = newTabPaletteColorRef(NewTabPaletteRole::reader);
  const Color refColor = Color::fromArgb(255, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
  EXPECT_EQ(newTabPaletteFill(NewTabPaletteRole::reader, Brightness::light), refColor);

  // Read back from the rounded colour, because the nominal hue 210 and lightness 0.8 could round
  // to a neighbouring channel value and break the exact comparison.
  const HslColor h = HslColor::fromColor(refColor);
  const Color darkFill = newTabPaletteFill(NewTabPaletteRole::reader, Brightness::dark);
  // A lightness of 0.8 becomes 0.2 × 0.8 + 0.3 = 0.46, and the saturation drops from 0.65 to 0.55.
  EXPECT_EQ(darkFill, (HslColor{1, h.hue, 0.55, 0.2 * h.lightness + 0.3}).toColor());

  // Of near-black and white, the ink that reads best: the tracker's lilac
  // (luminance 0.49) takes near-black, which white on it (1.9:1) could not.
  const Color kInk(0xFF1A1A1A), kWhite(0xFFFFFFFF);
  EXPECT_EQ(newTabPaletteOnFill(NewTabPaletteRole::search, Brightness::light), kInk);
  EXPECT_EQ(newTabPaletteOnFill(NewTabPaletteRole::reader, Brightness::light), kInk);
  EXPECT_EQ(newTabPaletteOnFill(NewTabPaletteRole::mintBackground, Brightness::light), kInk);
  EXPECT_EQ(newTabPaletteOnFill(NewTabPaletteRole::tracker, Brightness::light), kInk);
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    for (int i = 0; i < 4; ++i) {
      const auto role = static_cast<NewTabPaletteRole>(i);
      // The dark fills are mid tones, so this checks the ratio for every role instead of naming
      // one ink.
      EXPECT_GE(contrastRatio(newTabPaletteOnFill(role, brightness), newTabPaletteFill(role, brightness)),
                kTextContrast)
          << i << (brightness == Brightness::dark ? " dark" : " light");
    }
  }
}

TEST(NewTabPaletteTest, WashesAndBackgroundWashes) {
  const std::uint32_t ref = newTabPaletteColorRef(NewTabPaletteRole::tracker);
  const HslColor h =
      HslColor::fromColor(Color::fromArgb(255, ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF));
  EXPECT_EQ(newTabPaletteWash(NewTabPaletteRole::tracker, Brightness::light),
            (HslColor{1, h.hue, h.saturation * 0.25, 0.94}).toColor());
  EXPECT_EQ(newTabPaletteWash(NewTabPaletteRole::tracker, Brightness::dark),
            (HslColor{1, h.hue, h.saturation * 0.35, 0.18}).toColor());

  // In the light theme these three roles have fixed background colours of their own; the reader
  // role uses its ordinary wash, and in the dark theme all four do.
  EXPECT_EQ(newTabBackgroundWash(NewTabPaletteRole::search, Brightness::light), Color(0xFFF8D7B8));
  EXPECT_EQ(newTabBackgroundWash(NewTabPaletteRole::tracker, Brightness::light), Color(0xFFDDD4F3));
  EXPECT_EQ(newTabBackgroundWash(NewTabPaletteRole::mintBackground, Brightness::light), Color(0xFFCFEAD9));
  EXPECT_EQ(newTabBackgroundWash(NewTabPaletteRole::reader, Brightness::light),
            newTabPaletteWash(NewTabPaletteRole::reader, Brightness::light));
  for (int i = 0; i < 4; ++i) {
    const auto role = static_cast<NewTabPaletteRole>(i);
    EXPECT_EQ(newTabBackgroundWash(role, Brightness::dark), newTabPaletteWash(role, Brightness::dark)) << i;
  }
}

}  // namespace
}  // namespace lumenar
