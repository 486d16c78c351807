/*
 * Recolours the logo by scanning its SVG text once for runs of hexadecimal digits after a '#' and
 * comparing each colour with the ink as a packed ARGB value. Matches are written out as the tint,
 * and the rest is copied as it stands. SVG puts alpha last and Color puts it first, so parsing and
 * printing reorder the bytes.
 */
#include "core/theme/model/app_logo_tint.h"

#include <array>
#include <optional>

namespace lumenar {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of "#rrggbb" or "#rrggbbaa"; shorter forms never equal the ink.
std::optional<Color> parseHexColor(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  // The digits must already have passed hexDigit, as the scan below ensures; a -1 would set every
  // bit.
  for (char c : digits) value = value << 4 | static_cast<std::uint32_t>(hexDigit(c));
  if (digits.size() == 6) return Color(0xFF000000u | value);
  // Moves the trailing alpha to the top: 1f7a56ff becomes FF1F7A56.
  return Color((value >> 8) | (value & 0xFF) << 24);
}

std::string hexText(Color color) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text = "#";
  auto put = [&](int channel) {
    text += kDigits[static_cast<std::size_t>(channel >> 4)];
    text += kDigits[static_cast<std::size_t>(channel & 0xF)];
  };
  put(color.red());
  put(color.green());
  put(color.blue());
  if (!color.isOpaque()) put(color.alpha());
  return text;
}

}  // namespace

Color tintAppLogoInk(Color color, Color tint) { return color == kAppLogoInk ? tint : color; }

std::string tintAppLogoSvg(std::string_view svg, Color tint) {
  std::string out;
  out.reserve(svg.size());
  std::size_t i = 0;
  while (i < svg.size()) {
    if (svg[i] != '#') {
      out += svg[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < svg.size() && hexDigit(svg[end]) >= 0) ++end;
    const std::string_view digits = svg.substr(i + 1, end - i - 1);
    const std::optional<Color> color = parseHexColor(digits);
    if (color && *color == kAppLogoInk) {
      out += hexText(tint);
    } else {
      out.append(svg.substr(i, end - i));
    }
    // Resumes after the whole run, so a tint just written is never scanned again.
    i = end;
  }
  return out;
}

}  // namespace lumenar
