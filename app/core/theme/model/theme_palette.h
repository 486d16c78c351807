#pragma once

// Colours that screens take beside the colour scheme: the keyword highlight
// palette of search snippets and the colours of the three tab kinds and the
// wash background.

#include <array>
#include <cstdint>

#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Backgrounds of highlighted query terms, by term index modulo 10.
inline constexpr std::array<Color, 10> kKeywordHighlightPalette = {
    Color{0xFF99FF99}, Color{0xFFFFFF99}, Color{0xFFFF99FF}, Color{0xFF00FFFF}, Color{0xFFFFD700},
    Color{0xFFFF9999}, Color{0xFFFFB347}, Color{0xFFFFD1DC}, Color{0xFF9999FF}, Color{0xFFC0C0C0}};

// The palette colour of a term; negative indexes wrap like positive ones.
Color keywordHighlightBackground(std::int64_t termIndex);
// A near-black tinted towards the term's highlight: its hue, 0.2 × its
// saturation, lightness 0.05.
Color keywordHighlightInk(std::int64_t termIndex);
// The pair that a phrase search uses instead of the per-term palette.
Color keywordHighlightPhraseInk(const ColorScheme& scheme);
Color keywordHighlightPhraseBackground(const ColorScheme& scheme);

enum class NewTabPaletteRole { search, reader, tracker, mintBackground };

// A 24-bit colour reference, red in the low byte.
std::uint32_t newTabPaletteColorRef(NewTabPaletteRole role);
// The pastel fill of a tab kind, as a reading tracker of that colour has.
Color newTabPaletteFill(NewTabPaletteRole role, Brightness brightness);
// Text on that fill (inkOnFill): of near-black and white, the more legible.
Color newTabPaletteOnFill(NewTabPaletteRole role, Brightness brightness);
Color newTabPaletteWash(NewTabPaletteRole role, Brightness brightness);
// The glow colours of the wash background.
Color newTabBackgroundWash(NewTabPaletteRole role, Brightness brightness);

}  // namespace lumenar
