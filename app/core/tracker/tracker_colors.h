#pragma once

// The colours of a tracker. Each tracker stores one colour reference, an
// integer with red in bits 0-7, green in bits 8-15 and blue in bits 16-23
// (higher bits are ignored). Screens never show it as it is: they derive a
// pastel fill, an ink, a wash behind progress rings and a readable text colour
// on the fill, each for the light or the dark theme. Every colour made here is
// opaque.

#include <array>
#include <cstdint>

#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// 0x99FF99 as red, green, blue: a pale green.
inline constexpr std::int64_t defaultTrackerColorRef = 10092441;

// The presets of the edit dialog, in the order it shows them.
inline constexpr std::array<std::int64_t, 8> trackerPresetColorRefs = {
    defaultTrackerColorRef, 10092543, 16751103, 16777113, 10066431, 4699135, 14471679, 16751001};

Color colorRefToColor(std::int64_t colorRef);

// The colour's channels as a reference; alpha is ignored.
std::int64_t colorToColorRef(Color color);

// Text on a tracker's fill (inkOnFill).
Color trackerOnFillColor(Color fill);

// The ink made legible on a backdrop: its hue and saturation kept, its
// lightness moved towards black on a light backdrop (towards white on a
// dark one) no further than it takes to reach kTextContrast; the
// ink itself when it already does.
Color trackerLegibleInk(Color ink, Color backdrop);

// The ink laid over the backdrop at that opacity, as an opaque colour, made
// more opaque in steps of 0.05 until it reaches kTextContrast (at full
// opacity, the ink itself): dimmed text that can still be read.
Color trackerLegibleDim(Color ink, Color backdrop, double opacity);

// The surface colour: the reference's lightness and saturation in a light
// theme; in a dark theme lightness 0.2 × L + 0.3 and a saturation capped at
// 0.55 (greys stay grey). `deeper` lowers the lightness a step further.
Color trackerPastelFill(std::int64_t colorRef, Brightness brightness, bool deeper = false);

// Text and progress in the tracker's hue: dark in a light theme, light in a
// dark one; the saturation is kept.
Color trackerPastelInk(std::int64_t colorRef, Brightness brightness);
Color trackerAccent(std::int64_t colorRef, Brightness brightness);

// The track behind a progress ring: the surface's lightness moved 0.1 towards
// the middle, in a muted form of the tracker's hue.
Color trackerPastelWash(std::int64_t colorRef, Color surface);

// A custom colour picked as hue (degrees), saturation and lightness (0..1).
std::int64_t trackerCustomPastelColorRef(double hue, double saturation, double lightness);

bool isTrackerPresetColor(std::int64_t colorRef);

}  // namespace lumenar
