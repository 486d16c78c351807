/*
 * Checks the colours derived from a tracker's stored colour, an integer with red in the low byte.
 * Each derived colour (fill, deeper fill, ink, wash) is converted to HSL, shifted in lightness and
 * saturation for the theme, and converted back to 8 bits, which is why many comparisons allow a
 * small tolerance. A second group of functions picks or adjusts text colours until they reach
 * kTextContrast against their backdrop. The tests combine both groups: derived fills and washes
 * serve as the backdrops on which the text must be legible.
 */
#include "core/tracker/tracker_colors.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

constexpr Brightness kBoth[] = {Brightness::light, Brightness::dark};

// Drops the alpha byte, so a result can be compared with a plain RRGGBB number.
std::uint32_t rgb(Color color) { return color.argb() & 0xFFFFFF; }

TEST(TrackerColors, ReferencesHoldRedInTheLowByte) {
  // 10092441 is 99FF99, which reads the same in both byte orders. The orange below settles the
  // order: 4699135 is 47B3FF, and it must come out as FFB347.
  EXPECT_EQ(colorRefToColor(10092441), Color{0xFF99FF99});
  EXPECT_EQ(colorRefToColor(4699135), Color{0xFFFFB347});
  EXPECT_EQ(colorRefToColor(0x7F000000 | 4699135), colorRefToColor(4699135)) << "higher bits are ignored";
  EXPECT_EQ(colorToColorRef(Color{0x00FFB347}), 4699135) << "alpha is ignored";
  // The step changes the three channels by 1, 2 and 3, so they take different values along the
  // way. The last value reached is 254 × 66051 = 16776954, short of white, which is why white is
  // checked separately below.
  for (std::int64_t ref = 0; ref <= 0xFFFFFF; ref += 0x010203) EXPECT_EQ(colorToColorRef(colorRefToColor(ref)), ref);
  EXPECT_EQ(colorToColorRef(colorRefToColor(0xFFFFFF)), 0xFFFFFF);
}

TEST(TrackerColors, ContrastRatioIsWcags) {
  // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
  // possible.
  EXPECT_DOUBLE_EQ(contrastRatio(Color{0xFFFFFFFF}, Color{0xFF000000}), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(Color{0xFF000000}, Color{0xFFFFFFFF}), 21.0) << "order does not matter";
  EXPECT_DOUBLE_EQ(contrastRatio(Color{0xFF808080}, Color{0x00808080}), 1.0) << "alpha is ignored";
  EXPECT_NEAR(contrastRatio(Color{0xFF767676}, Color{0xFFFFFFFF}), 4.54, 0.01);
}

// Text on a fill takes whichever of white and 1A1A1A stands out more; on the
// mid tones where neither reaches 4.5:1, black does.
TEST(TrackerColors, TextOnAFillTakesTheInkOfHigherContrast) {
  const Color dark{0xFF1A1A1A};
  const Color white{0xFFFFFFFF};
  const Color black{0xFF000000};
  struct Case {
    const char* label;
    Color fill;
    Color ink;
  };
  // The two greys sit on either side of the switch. On 777777 white reaches 4.48:1 and 1A1A1A
  // about 3.9:1, so black steps in with 4.69:1. One step darker, on 767676, white reaches 4.54:1
  // and is kept.
  const Case cases[] = {
      {"white", Color{0xFFFFFFFF}, dark},
      {"black", Color{0xFF000000}, white},
      {"the default green", trackerPastelFill(defaultTrackerColorRef, Brightness::light), dark},
      // Below the old luminance threshold of 0.55, where white gave 1.8 to 2.6:1.
      {"light orange", trackerPastelFill(4699135, Brightness::light), dark},
      {"light periwinkle", trackerPastelFill(16751001, Brightness::light), dark},
      {"light magenta, read", trackerPastelFill(16751103, Brightness::light, true), dark},
      {"light orange, read", trackerPastelFill(4699135, Brightness::light, true), dark},
      {"lilac of the new-tab tile", HslColor{1.0, 275, 0.65, 0.8}.toColor(), dark},
      {"light periwinkle, read", trackerPastelFill(16751001, Brightness::light, true), white},
      {"dark green", trackerPastelFill(defaultTrackerColorRef, Brightness::dark), dark},
      {"dark magenta", trackerPastelFill(16751103, Brightness::dark), white},
      {"dark green, read", trackerPastelFill(defaultTrackerColorRef, Brightness::dark, true), white},
      {"dark yellow, read", trackerPastelFill(10092543, Brightness::dark, true), white},
      // Neither reaches 4.5:1 on these.
      {"dark orange", trackerPastelFill(4699135, Brightness::dark), black},
      {"grey 77", Color{0xFF777777}, black},
      {"grey 76", Color{0xFF767676}, white},
  };
  for (const Case& c : cases) {
    const Color ink = trackerOnFillColor(c.fill);
    EXPECT_EQ(ink, c.ink) << c.label << std::hex << ": got " << ink.argb();
    // Checked apart from the expected ink, so an expectation that is itself illegible would fail
    // as well.
    EXPECT_GE(contrastRatio(ink, c.fill), kTextContrast) << c.label;
  }
}

TEST(TrackerColors, EveryFillOfEveryPresetTakesLegibleText) {
  // Runs through all 8 × 2 × 2 = 32 fills a preset can produce, including those not named in the
  // table above.
  for (std::int64_t ref : trackerPresetColorRefs) {
    for (Brightness brightness : kBoth) {
      for (bool deeper : {false, true}) {
        const Color fill = trackerPastelFill(ref, brightness, deeper);
        EXPECT_GE(contrastRatio(trackerOnFillColor(fill), fill), kTextContrast)
            << std::hex << ref << (brightness == Brightness::dark ? " dark" : " light") << (deeper ? " deeper" : "");
      }
    }
  }
}

// An ink that does not read on its backdrop keeps its hue and saturation and
// goes only as far towards black (or white on a dark backdrop) as it must.
TEST(TrackerColors, LegibleInkMovesOnlyAsFarAsItMust) {
  const Color lightSurface{0xFFFFFFFF};
  const Color darkSurface{0xFF121212};
  struct Case {
    const char* label;
    Color ink;
    Color backdrop;
  };
  // The last case has to cross its backdrop. White gives only 4.48:1 on 777777, so the light ink
  // cannot get there by becoming lighter and must end close to black.
  const Case cases[] = {
      {"green ink on white", trackerPastelInk(defaultTrackerColorRef, Brightness::light), lightSurface},
      {"yellow ink on white", trackerPastelInk(10092543, Brightness::light), lightSurface},
      {"cyan ink on a light wash", trackerPastelInk(16777113, Brightness::light),
       trackerPastelWash(16777113, lightSurface)},
      {"dark grey on near black", Color{0xFF404040}, darkSurface},
      {"light grey on a mid grey", Color{0xFFA0A0A0}, Color{0xFF777777}},
  };
  for (const Case& c : cases) {
    // If an ink already read well it would be returned unchanged, and the checks below would say
    // nothing about how far it moves.
    ASSERT_LT(contrastRatio(c.ink, c.backdrop), kTextContrast) << c.label << ": the case must not read";
    const Color legible = trackerLegibleInk(c.ink, c.backdrop);
    const double ratio = contrastRatio(legible, c.backdrop);
    EXPECT_GE(ratio, kTextContrast) << c.label;
    // An upper limit as well as a lower one: jumping straight to black on white would give 21:1
    // and fail here.
    EXPECT_LT(ratio, kTextContrast + 0.3) << c.label << ": moved further than it had to";
    const HslColor before = HslColor::fromColor(c.ink);
    const HslColor after = HslColor::fromColor(legible);
    // A grey has no meaningful hue to compare. For the others the tolerances cover the rounding to
    // 8-bit channels.
    if (before.saturation > 0) {
      EXPECT_NEAR(after.hue, before.hue, 2.0) << c.label;
      EXPECT_NEAR(after.saturation, before.saturation, 0.05) << c.label;
    }
  }
  // Already legible: unchanged.
  const Color darkInk = trackerPastelInk(16751001, Brightness::light);
  // Compared exactly, because an ink that already reads must not even take a trip through HSL and
  // back.
  EXPECT_EQ(trackerLegibleInk(darkInk, lightSurface), darkInk);
  for (std::int64_t ref : trackerPresetColorRefs) {
    const Color ink = trackerPastelInk(ref, Brightness::dark);
    EXPECT_EQ(trackerLegibleInk(ink, darkSurface), ink) << std::hex << ref << ": dark inks read as they are";
  }
}

TEST(TrackerColors, DimmedTextStaysLegible) {
  const Color ink{0xFF1A1A1A};
  const Color white{0xFFFFFFFF};
  // 55 % of 1A1A1A on white is 3.9:1: the dimming is lessened to 60 %.
  const Color dimmed = trackerLegibleDim(ink, white, 0.55);
  EXPECT_GE(contrastRatio(dimmed, white), kTextContrast);
  // The blend is 26 × 0.6 + 255 × 0.4 = 117.6, rounded to 118. At 55 % it would be 129, which is
  // too light on white.
  EXPECT_EQ(dimmed, Color::fromArgb(255, 118, 118, 118));
  EXPECT_TRUE(dimmed.isOpaque());
  // Light text on near black reads at 55 %: kept.
  const Color light{0xFFE8E8E8};
  const Color night{0xFF121212};
  // 232 × 0.55 + 18 × 0.45 = 135.7, rounded to 136: the requested share is used as it is.
  EXPECT_EQ(trackerLegibleDim(light, night, 0.55), Color::fromArgb(255, 136, 136, 136));
  // On a backdrop where only the ink itself reads, the ink.
  EXPECT_EQ(trackerLegibleDim(ink, Color{0xFF848484}, 0.55), ink);
}

TEST(TrackerColors, GreysStayGreyInEveryDerivedColour) {
  const Color surface{0xFFF5F5F5};
  // Greys convert to hue 0, so a minimum saturation applied to them would turn them reddish.
  for (std::int64_t grey : {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF}) {
    for (Brightness brightness : kBoth) {
      for (Color c : {trackerPastelFill(grey, brightness), trackerPastelFill(grey, brightness, true),
                      trackerPastelInk(grey, brightness), trackerPastelWash(grey, surface)}) {
        // Exact, because equal channels have no spread and give a saturation of precisely 0.
        EXPECT_EQ(HslColor::fromColor(c).saturation, 0.0) << std::hex << grey;
        EXPECT_TRUE(c.isOpaque());
      }
    }
  }
}

TEST(TrackerColors, DarkFillsStayDarkAndMuted) {
  for (std::int64_t ref : trackerPresetColorRefs) {
    const HslColor fill = HslColor::fromColor(trackerPastelFill(ref, Brightness::dark));
    // Half a channel step is about 0.002 in lightness, so 0.003 allows for rounding and little
    // more.
    EXPECT_LE(fill.lightness, 0.5 + 0.003);
    EXPECT_LE(fill.saturation, 0.55 + 0.01);
    // In the light theme the fill is the colour itself.
    EXPECT_EQ(trackerPastelFill(ref, Brightness::light), colorRefToColor(ref));
  }
  // Lightness 0.5 is 127.5 in 8 bits, which rounds up to 128, or 80 in hexadecimal.
  EXPECT_EQ(rgb(trackerPastelFill(0xFFFFFF, Brightness::dark)), 0x808080u) << "white: lightness 0.5";
}

TEST(TrackerColors, DerivedLightness) {
  // White: lightness 1.
  const double white = 1.0;
  struct Case {
    const char* label;
    Color color;
    double lightness;
  };
  const Color lightSurface{0xFFFFFFFF};
  const Color darkSurface{0xFF121212};
  // White keeps the sums simple: the deeper light fill is 1 - 0.22 = 0.78. The washes stay 0.1
  // from the surface, darker on white (0.9) and lighter on 121212 (0.071 + 0.1 = 0.171).
  const std::vector<Case> cases = {
      {"deeper light fill", trackerPastelFill(0xFFFFFF, Brightness::light, true), white - (0.12 * white + 0.1)},
      {"deeper dark fill", trackerPastelFill(0xFFFFFF, Brightness::dark, true), 0.5 - 0.16},
      {"light ink", trackerPastelInk(0xFFFFFF, Brightness::light), 0.42},
      {"dark ink", trackerPastelInk(0xFFFFFF, Brightness::dark), 0.88},
      {"wash on white", trackerPastelWash(0xFFFFFF, lightSurface), 0.9},
      {"wash on near black", trackerPastelWash(0xFFFFFF, darkSurface), HslColor::fromColor(darkSurface).lightness + 0.1},
      {"wash on black clamps", trackerPastelWash(0xFFFFFF, Color{0xFF000000}), 0.1},
  };
  for (const auto& c : cases) EXPECT_NEAR(HslColor::fromColor(c.color).lightness, c.lightness, 0.003) << c.label;
  // In the dark theme the accent is the same colour as the ink, so a change to one must be carried
  // over to the other.
  EXPECT_EQ(trackerAccent(4699135, Brightness::dark), trackerPastelInk(4699135, Brightness::dark));
}

// At lightness 0.9 a saturation of 0.45 spans only about 23 channel steps, so one step shifts it
// by 0.02. That is the tolerance used.
TEST(TrackerColors, WashSaturationIsMutedAndBounded) {
  // Orange FFB347 has saturation 1: × 0.45.
  EXPECT_NEAR(HslColor::fromColor(trackerPastelWash(4699135, Color{0xFFFFFFFF})).saturation, 0.45, 0.02);
}

TEST(TrackerColors, CustomColoursAndPresets) {
  EXPECT_EQ(trackerCustomPastelColorRef(120.0, 1.0, 0.8), 10092441);
  // Saturation 2 is held at 1 and lightness -1 at 0, and at lightness 0 every hue is black.
  EXPECT_EQ(trackerCustomPastelColorRef(0.0, 2.0, -1.0), 0) << "clamped to black";
  EXPECT_EQ(trackerCustomPastelColorRef(0.0, 0.0, 1.0), 0xFFFFFF);

  EXPECT_EQ(trackerPresetColorRefs.size(), 8u);
  EXPECT_EQ(trackerPresetColorRefs.front(), defaultTrackerColorRef);
  for (std::int64_t ref : trackerPresetColorRefs) {
    EXPECT_TRUE(isTrackerPresetColor(ref));
    // Only an exact match counts as a preset: a neighbour one step away is a custom colour,
    // however alike the two look.
    EXPECT_FALSE(isTrackerPresetColor(ref + 1));
    EXPECT_FALSE(isTrackerPresetColor(ref - 1));
  }
  // Fixes the position of this entry as well as its value, so reordering the presets fails here.
  EXPECT_EQ(colorRefToColor(trackerPresetColorRefs[6]), Color{0xFFFFD1DC});
}

}  // namespace
}  // namespace lumenar
