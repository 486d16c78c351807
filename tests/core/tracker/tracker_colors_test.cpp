#include "core/tracker/tracker_colors.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

constexpr Brightness kBoth[] = {Brightness::light, Brightness::dark};

std::uint32_t rgb(Color color) { return color.argb() & 0xFFFFFF; }

TEST(TrackerColors, ReferencesHoldRedInTheLowByte) {
  EXPECT_EQ(colorRefToColor(10092441), Color{0xFF99FF99});
  EXPECT_EQ(colorRefToColor(4699135), Color{0xFFFFB347});
  EXPECT_EQ(colorRefToColor(0x7F000000 | 4699135), colorRefToColor(4699135)) << "higher bits are ignored";
  EXPECT_EQ(colorToColorRef(Color{0x00FFB347}), 4699135) << "alpha is ignored";
  for (std::int64_t ref = 0; ref <= 0xFFFFFF; ref += 0x010203) EXPECT_EQ(colorToColorRef(colorRefToColor(ref)), ref);
  EXPECT_EQ(colorToColorRef(colorRefToColor(0xFFFFFF)), 0xFFFFFF);
}

TEST(TrackerColors, TextOnAFill) {
  EXPECT_EQ(trackerOnFillColor(Color{0xFFFFFFFF}), Color{0xFF1A1A1A});
  EXPECT_EQ(trackerOnFillColor(Color{0xFF000000}), Color{0xFFFFFFFF});
  EXPECT_EQ(trackerOnFillColor(colorRefToColor(defaultTrackerColorRef)), Color{0xFF1A1A1A});
}

TEST(TrackerColors, GreysStayGreyInEveryDerivedColour) {
  const Color surface{0xFFF5F5F5};
  for (std::int64_t grey : {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF}) {
    for (Brightness brightness : kBoth) {
      for (Color c : {trackerPastelFill(grey, brightness), trackerPastelFill(grey, brightness, true),
                      trackerPastelInk(grey, brightness), trackerPastelWash(grey, surface)}) {
        EXPECT_EQ(HslColor::fromColor(c).saturation, 0.0) << std::hex << grey;
        EXPECT_TRUE(c.isOpaque());
      }
    }
  }
}

TEST(TrackerColors, DarkFillsStayDarkAndMuted) {
  for (std::int64_t ref : trackerPresetColorRefs) {
    const HslColor fill = HslColor::fromColor(trackerPastelFill(ref, Brightness::dark));
    EXPECT_LE(fill.lightness, 0.5 + 0.003);
    EXPECT_LE(fill.saturation, 0.55 + 0.01);
    // In the light theme the fill is the colour itself.
    EXPECT_EQ(trackerPastelFill(ref, Brightness::light), colorRefToColor(ref));
  }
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
  EXPECT_EQ(trackerAccent(4699135, Brightness::dark), trackerPastelInk(4699135, Brightness::dark));
}

TEST(TrackerColors, WashSaturationIsMutedAndBounded) {
  // Orange FFB347 has saturation 1: × 0.45.
  EXPECT_NEAR(HslColor::fromColor(trackerPastelWash(4699135, Color{0xFFFFFFFF})).saturation, 0.45, 0.02);
}

TEST(TrackerColors, CustomColoursAndPresets) {
  EXPECT_EQ(trackerCustomPastelColorRef(120.0, 1.0, 0.8), 10092441);
  EXPECT_EQ(trackerCustomPastelColorRef(0.0, 2.0, -1.0), 0) << "clamped to black";
  EXPECT_EQ(trackerCustomPastelColorRef(0.0, 0.0, 1.0), 0xFFFFFF);

  EXPECT_EQ(trackerPresetColorRefs.size(), 8u);
  EXPECT_EQ(trackerPresetColorRefs.front(), defaultTrackerColorRef);
  for (std::int64_t ref : trackerPresetColorRefs) {
    EXPECT_TRUE(isTrackerPresetColor(ref));
    EXPECT_FALSE(isTrackerPresetColor(ref + 1));
    EXPECT_FALSE(isTrackerPresetColor(ref - 1));
  }
  EXPECT_EQ(colorRefToColor(trackerPresetColorRefs[6]), Color{0xFFFFD1DC});
}

}  // namespace
}  // namespace lumenar
