/*
 * Derives a whole colour scheme from the hue of one seed. Five palettes follow that hue at set
 * chromas and a sixth, for errors, has a hue of its own; nearly every role is then read directly
 * as one tone of one palette. Brightness only decides which tone a role reads, never which
 * palette. accentRoles covers the roles that the three accents have in common, and the pick lambda
 * most of the others. Apart from that, a table pairs each role's name with its member pointer.
 */
#include "core/theme/model/color_scheme.h"

#include "core/theme/model/hct.h"

namespace lumenar {

// With a member pointer, scheme.*role.field reaches the same role in whichever scheme is at hand.
// Nothing ties this table to the struct: a colour added to ColorScheme but not here is silently
// skipped by code that walks the table, and a count raised without a new entry leaves a null
// pointer at the end. Brightness is not a colour and has no entry.
const std::array<ColorSchemeRole, 46> kColorSchemeRoles = {{
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"primaryFixed", &ColorScheme::primaryFixed},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant},
    {"secondary", &ColorScheme::secondary},
    {"onSecondary", &ColorScheme::onSecondary},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"secondaryFixed", &ColorScheme::secondaryFixed},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant},
    {"tertiary", &ColorScheme::tertiary},
    {"onTertiary", &ColorScheme::onTertiary},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant},
    {"error", &ColorScheme::error},
    {"onError", &ColorScheme::onError},
    {"errorContainer", &ColorScheme::errorContainer},
    {"onErrorContainer", &ColorScheme::onErrorContainer},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"surfaceDim", &ColorScheme::surfaceDim},
    {"surfaceBright", &ColorScheme::surfaceBright},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"onInverseSurface", &ColorScheme::onInverseSurface},
    {"inversePrimary", &ColorScheme::inversePrimary},
    {"surfaceTint", &ColorScheme::surfaceTint},
}};

namespace {

// accentRoles fills these by position, and all are of one type, so reordering the fields would
// swap roles without a compile error.
struct AccentRoles {
  Color base, onBase, container, onContainer, fixed, fixedDim, onFixed, onFixedVariant;
};

// The eight roles that primary, secondary and tertiary each take from their
// palette. At standard contrast every tone below already meets its contrast
// target against its background, so the tones are used as they stand.
AccentRoles accentRoles(const TonalPalette& palette, bool dark) {
  // Text sits 60 tones from its fill in both modes: the base pair is 40 and 100 in light, 80 and
  // 20 in dark, and the container pair merely trades 90 and 30. The last four tones ignore the
  // brightness, which is what makes those roles fixed.
  return {palette.tone(dark ? 80 : 40),
          palette.tone(dark ? 20 : 100),
          palette.tone(dark ? 30 : 90),
          palette.tone(dark ? 90 : 30),
          palette.tone(90),
          palette.tone(80),
          palette.tone(10),
          palette.tone(30)};
}

}  // namespace

ColorScheme colorSchemeFromSeed(Color seed, Brightness brightness) {
  // The seed's chroma and tone are dropped here, so a pale and a vivid seed of equal hue give the
  // same scheme, and primary need not equal the seed.
  const double hue = Hct::fromColor(seed).hue();
  const TonalPalette primaryPalette(hue, 36.0);
  const TonalPalette secondaryPalette(hue, 16.0);
  const TonalPalette tertiaryPalette(hue + 60.0, 24.0);
  const TonalPalette neutral(hue, 6.0);
  const TonalPalette neutralVariant(hue, 8.0);
  const TonalPalette errorPalette(25.0, 84.0);
  const bool dark = brightness == Brightness::dark;
  // The light tone comes first: pick(neutral, 98, 6) is tone 98 in light mode and 6 in dark.
  auto pick = [dark](const TonalPalette& palette, double lightTone, double darkTone) {
    return palette.tone(dark ? darkTone : lightTone);
  };

  ColorScheme s;
  s.brightness = brightness;

  const AccentRoles p = accentRoles(primaryPalette, dark);
  s.primary = p.base;
  s.onPrimary = p.onBase;
  s.primaryContainer = p.container;
  s.onPrimaryContainer = p.onContainer;
  s.primaryFixed = p.fixed;
  s.primaryFixedDim = p.fixedDim;
  s.onPrimaryFixed = p.onFixed;
  s.onPrimaryFixedVariant = p.onFixedVariant;

  const AccentRoles q = accentRoles(secondaryPalette, dark);
  s.secondary = q.base;
  s.onSecondary = q.onBase;
  s.secondaryContainer = q.container;
  s.onSecondaryContainer = q.onContainer;
  s.secondaryFixed = q.fixed;
  s.secondaryFixedDim = q.fixedDim;
  s.onSecondaryFixed = q.onFixed;
  s.onSecondaryFixedVariant = q.onFixedVariant;

  const AccentRoles t = accentRoles(tertiaryPalette, dark);
  s.tertiary = t.base;
  s.onTertiary = t.onBase;
  s.tertiaryContainer = t.container;
  s.onTertiaryContainer = t.onContainer;
  s.tertiaryFixed = t.fixed;
  s.tertiaryFixedDim = t.fixedDim;
  s.onTertiaryFixed = t.onFixed;
  s.onTertiaryFixedVariant = t.onFixedVariant;

  s.error = pick(errorPalette, 40, 80);
  s.onError = pick(errorPalette, 100, 20);
  s.errorContainer = pick(errorPalette, 90, 30);
  s.onErrorContainer = pick(errorPalette, 30, 90);

  s.surface = pick(neutral, 98, 6);
  s.onSurface = pick(neutral, 10, 90);
  s.surfaceDim = pick(neutral, 87, 6);
  s.surfaceBright = pick(neutral, 98, 24);
  // From low to highest the containers move away from the surface tone, darker in light mode (96
  // down to 90 against 98) and lighter in dark mode (10 up to 22 against 6).
  s.surfaceContainerLowest = pick(neutral, 100, 4);
  s.surfaceContainerLow = pick(neutral, 96, 10);
  s.surfaceContainer = pick(neutral, 94, 12);
  s.surfaceContainerHigh = pick(neutral, 92, 17);
  s.surfaceContainerHighest = pick(neutral, 90, 22);
  s.onSurfaceVariant = pick(neutralVariant, 30, 80);
  s.outline = pick(neutralVariant, 50, 60);
  s.outlineVariant = pick(neutralVariant, 80, 30);
  // Tone 0 is black at any hue, so neither role depends on the brightness.
  s.shadow = neutral.tone(0);
  s.scrim = neutral.tone(0);
  s.inverseSurface = pick(neutral, 20, 90);
  s.onInverseSurface = pick(neutral, 95, 20);
  // Primary's own tones the other way round, to suit inverseSurface, which is dark in light mode
  // and light in dark mode.
  s.inversePrimary = pick(primaryPalette, 80, 40);
  // Needs s.primary to be set already. For a light theme with a paper, schemeWithLightPaper later
  // replaces this with the paper colour.
  s.surfaceTint = s.primary;
  return s;
}

}  // namespace lumenar
