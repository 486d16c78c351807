#pragma once

// Which of the fourteen prepared icon images goes with a theme choice: the
// default icon for spring, one for classic, and twelve hue variants 30
// degrees apart ("h000" ... "h330") for every other choice.

#include <array>
#include <string>
#include <string_view>

#include "core/theme/model/theme_spec.h"

namespace lumenar {

// Every icon id, the default icon first.
inline constexpr std::array<std::string_view, 14> kAppIconIds = {
    "spring", "classic", "h000", "h030", "h060", "h090", "h120",
    "h150",   "h180",    "h210", "h240", "h270", "h300", "h330"};

// The icon id of a theme choice. dawn, lavender, harvest and ink take the hue
// of their accent; custom the hue of its accent (spring's when it has none),
// or for a grey accent the hue the user picked.
std::string hueIdFor(const ThemeSpec& choice);

// The nearest multiple of 30 in 0..330 (halves round up, 360 wraps to 0).
// A hue that is not a finite number gives 0.
int nearestHueStep(double hue);
// "h" and nearestHueStep of the hue in three digits, zero-padded.
std::string nearestHueId(double hue);

// The image of an icon id, relative to the application's assets folder:
// "assets/graphics/lumenar_app_icon.png" for spring, otherwise
// "assets/graphics/app_icon_hues/<id>.png".
std::string appIconPngAsset(std::string_view id);

}  // namespace lumenar
