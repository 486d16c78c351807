#pragma once

// The product logo's accent ink and its replacement by a tint (the seed
// colour of the current theme).

#include <string>
#include <string_view>

#include "core/theme/model/color.h"

namespace lumenar {

// The accent colour of the logo drawing; spring's seed.
inline constexpr Color kAppLogoInk{0xFF1F7A56};

// The tint for a colour that equals the logo ink exactly (all 32 bits), any
// other colour unchanged.
Color tintAppLogoInk(Color color, Color tint);

// The logo's SVG text with every opaque hexadecimal colour equal to the ink
// ("#1f7a56", "#1F7A56FF", ...) replaced by the tint; other text unchanged.
std::string tintAppLogoSvg(std::string_view svg, Color tint);

}  // namespace lumenar
