#pragma once

// The colour roles of a theme and the tonal-spot dynamic scheme that derives
// them from one seed colour.

#include <array>
#include <string_view>

#include "core/theme/model/color.h"

namespace lumenar {

enum class Brightness { light, dark };

struct ColorScheme {
  Brightness brightness = Brightness::light;

  Color primary;
  Color onPrimary;
  Color primaryContainer;
  Color onPrimaryContainer;
  Color primaryFixed;
  Color primaryFixedDim;
  Color onPrimaryFixed;
  Color onPrimaryFixedVariant;

  Color secondary;
  Color onSecondary;
  Color secondaryContainer;
  Color onSecondaryContainer;
  Color secondaryFixed;
  Color secondaryFixedDim;
  Color onSecondaryFixed;
  Color onSecondaryFixedVariant;

  Color tertiary;
  Color onTertiary;
  Color tertiaryContainer;
  Color onTertiaryContainer;
  Color tertiaryFixed;
  Color tertiaryFixedDim;
  Color onTertiaryFixed;
  Color onTertiaryFixedVariant;

  Color error;
  Color onError;
  Color errorContainer;
  Color onErrorContainer;

  Color surface;
  Color onSurface;
  Color surfaceDim;
  Color surfaceBright;
  Color surfaceContainerLowest;
  Color surfaceContainerLow;
  Color surfaceContainer;
  Color surfaceContainerHigh;
  Color surfaceContainerHighest;
  Color onSurfaceVariant;
  Color outline;
  Color outlineVariant;
  Color shadow;
  Color scrim;
  Color inverseSurface;
  Color onInverseSurface;
  Color inversePrimary;
  Color surfaceTint;

  bool operator==(const ColorScheme&) const = default;
};

// Every colour role with its name, in declaration order, for code that walks
// the whole scheme (the stylesheet, tests).
struct ColorSchemeRole {
  std::string_view name;
  Color ColorScheme::*field;
};
extern const std::array<ColorSchemeRole, 46> kColorSchemeRoles;

// The tonal-spot dynamic colour scheme of a seed at standard contrast. Its
// palettes take the seed's HCT hue: primary at chroma 36, secondary 16,
// tertiary (hue + 60) 24, neutral 6, neutral variant 8; errors come from a
// fixed red palette. Each role is one tone of one palette.
ColorScheme colorSchemeFromSeed(Color seed, Brightness brightness);

}  // namespace lumenar
