/*
 * Turns a ThemeData into the text of one GTK stylesheet. The helpers at the top format numbers,
 * lengths, colours and rules, and the append functions add their sections to a single string that
 * appThemeCss creates and returns. Scheme colours are first defined under names and the widget
 * rules mostly refer to those names, while colours that belong to one component, such as the app
 * bar or a text field, are written out as literals. The section order matters where selectors have
 * equal specificity, because the later rule then wins.
 */
#include "core/theme/app_theme_css.h"

#include <charconv>
#include <cmath>

namespace lumenar {

namespace {

// Fixed notation with at most four decimals, trailing zeros dropped, never
// locale-dependent: "11.9", "-0.25", "0".
std::string number(double value) {
  // Values that would round to zero become plain zero here, so -0.00003 does not leave a minus
  // sign behind.
  if (std::abs(value) < 5e-5) value = 0.0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);
  // Zeros are stripped only after a decimal point, so the zeros of a whole number are safe from
  // it. 12.0000 shrinks to "12." and then to "12"; the loop stops at the point at the latest.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Catches a negative value at the very edge of the threshold above that still rounds to zero.
  return text == "-0" ? "0" : text;
}

std::string integer(int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion fits.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string px(double value) { return number(value) + "px"; }

// The whole pixels the toolkit gives a border or a padding of that width
// when it lays a widget out.
double laidOutPixels(double width) { return width < 1 ? std::ceil(width) : std::floor(width); }

// For "onSurface" this gives "@lumenar_on_surface", the same spelling that appendColorDefinitions
// defines, since both go through colorRoleCssName.
std::string ref(std::string_view roleName) { return "@" + colorRoleCssName(roleName); }

// Each declaration starts with a space and ends with a semicolon, so the pieces can be joined in
// any combination. Fields that are not set are left out and keep whatever the cascade gives them;
// a style with none set yields an empty string, which rule() drops.
std::string fontDeclarations(const TextStyle& style) {
  std::string out;
  if (style.fontSize) out += " font-size: " + px(*style.fontSize) + ";";
  if (style.fontWeight) out += " font-weight: " + integer(*style.fontWeight) + ";";
  if (style.letterSpacing) out += " letter-spacing: " + px(*style.letterSpacing) + ";";
  return out;
}

void rule(std::string& out, std::string_view selector, std::string_view declarations) {
  if (declarations.empty()) return;
  out += selector;
  out += " {";
  out += declarations;
  out += " }\n";
}

// The names come from the role table and the values through its member pointers, so a role added
// to kColorSchemeRoles gets its definition without a change here.
void appendColorDefinitions(std::string& out, const ColorScheme& scheme) {
  for (const ColorSchemeRole& role : kColorSchemeRoles) {
    out += "@define-color " + colorRoleCssName(role.name) + " " + cssColor(scheme.*role.field) + ";\n";
  }
  // The toolkit's conventional names, for stylesheets written against them.
  out += "@define-color theme_bg_color " + ref("surface") + ";\n";
  out += "@define-color theme_fg_color " + ref("onSurface") + ";\n";
  out += "@define-color theme_base_color " + ref("surface") + ";\n";
  out += "@define-color theme_text_color " + ref("onSurface") + ";\n";
  out += "@define-color theme_selected_bg_color " + ref("primary") + ";\n";
  out += "@define-color theme_selected_fg_color " + ref("onPrimary") + ";\n";
  out += "@define-color insensitive_fg_color alpha(" + ref("onSurface") + ", 0.38);\n";
  out += "@define-color borders " + ref("outlineVariant") + ";\n";
}

void appendWidgetRules(std::string& out, const ThemeData& theme) {
  const TextFieldStyle& field = theme.textField;
  const ColorScheme& scheme = theme.colorScheme;

  rule(out, "window, .background",
       " background-color: " + ref("surface") + "; color: " + ref("onSurface") + ";");
  // Font properties are inherited in CSS, so text without a type scale class of its own falls back
  // to bodyMedium.
  rule(out, "window", fontDeclarations(theme.textTheme[TextStyleRole::bodyMedium]));
  // A background image is painted over the background colour, so without "none" a gradient from
  // the underlying theme would cover the app bar's colour.
  rule(out, "headerbar, .titlebar",
       " background-color: " + cssColor(theme.appBar.backgroundColor) +
           "; background-image: none; color: " + cssColor(theme.appBar.foregroundColor) +
           "; box-shadow: none; border-color: " + ref("outlineVariant") + ";");
  rule(out, "headerbar .title", fontDeclarations(theme.textTheme[TextStyleRole::titleLarge]));

  // The focused border is wider; the padding gives the difference back so
  // that the field keeps its size when it takes the focus (and its
  // neighbours stay where they are). The difference is the one the toolkit
  // lays out: it sizes borders and padding in whole pixels, down from one
  // pixel, though it draws a border of 1.5 pixels as such.
  const double focusInset = laidOutPixels(field.focusedBorderWidth) - laidOutPixels(field.borderWidth);
  rule(out, "entry",
       " background-color: " + cssColor(field.fillColor) +
           "; background-image: none; color: " + ref("onSurface") + "; caret-color: " + ref("primary") +
           "; border: " + px(field.borderWidth) + " solid " + cssColor(field.enabledBorder) +
           "; border-radius: " + px(field.cornerRadius) + "; padding: " + px(field.paddingVertical) + " " +
           px(field.paddingHorizontal) + "; box-shadow: none;");
  // With borders of 1 and 2 pixels the inset is 1, and a vertical padding of 12 becomes 11. With 1
  // and 1.5 both lay out as one pixel, so the padding stays as it is. The paddings must be no
  // smaller than the inset, because CSS has no negative padding.
  rule(out, "entry:focus",
       " border-color: " + cssColor(field.focusedBorder) + "; border-width: " + px(field.focusedBorderWidth) +
           "; padding: " + px(field.paddingVertical - focusInset) + " " +
           px(field.paddingHorizontal - focusInset) + ";");
  rule(out, "entry:disabled",
       " border-color: " + cssColor(field.border) + "; color: alpha(" + ref("onSurface") + ", 0.38);");
  rule(out, "selection, entry selection, textview text selection",
       " background-color: alpha(" + ref("primary") + ", 0.4); color: " + ref("onSurface") + ";");

  rule(out, "textview, textview text, treeview.view, list",
       " background-color: " + ref("surface") + "; color: " + ref("onSurface") + ";");
  rule(out, "row:selected, treeview.view:selected",
       " background-color: " + ref("secondaryContainer") + "; color: " + ref("onSecondaryContainer") + ";");

  rule(out, "button",
       " background-image: none; background-color: " + ref("surfaceContainerLow") +
           "; color: " + ref("primary") + "; border: 1px solid " + ref("outlineVariant") +
           "; border-radius: 8px; box-shadow: none; text-shadow: none; -gtk-icon-shadow: none;");
  rule(out, "button:hover", " background-color: " + ref("surfaceContainerHigh") + ";");
  rule(out, "button:active, button:checked",
       " background-color: " + ref("secondaryContainer") + "; color: " + ref("onSecondaryContainer") + ";");
  rule(out, "button:disabled",
       " background-color: alpha(" + ref("onSurface") + ", 0.12); color: alpha(" + ref("onSurface") +
           ", 0.38); border-color: transparent;");
  // Has the same specificity as button:hover and comes later, so the primary fill stays while the
  // pointer is over the button.
  rule(out, "button.suggested-action",
       " background-color: " + ref("primary") + "; color: " + ref("onPrimary") +
           "; border-color: " + ref("primary") + ";");
  rule(out, "button.destructive-action",
       " background-color: " + ref("error") + "; color: " + ref("onError") +
           "; border-color: " + ref("error") + ";");
  // Must follow the plain button rules: button.flat ties with button:hover and wins by its
  // position, and the more specific hover rule below then adds the faint tint.
  rule(out, "button.flat, headerbar button", " background-color: transparent; border-color: transparent;");
  rule(out, "button.flat:hover, headerbar button:hover",
       " background-color: alpha(" + ref("onSurface") + ", 0.08);");

  // The keyboard's focus, wherever it is drawn as a ring: solid, two pixels
  // of the primary colour (the toolkit's is a faint dotted line).
  rule(out, "*:focus",
       " outline-color: " + ref("primary") + "; outline-style: solid; outline-width: 2px; outline-offset: -3px;"
       " -gtk-outline-radius: 6px;");

  rule(out, "popover, menu, .menu, .context-menu",
       " background-color: " + ref("surfaceContainer") + "; color: " + ref("onSurface") + ";");
  rule(out, "menuitem:hover", " background-color: alpha(" + ref("onSurface") + ", 0.08);");
  rule(out, "tooltip, tooltip.background",
       " background-color: " + ref("inverseSurface") + "; color: " + ref("onInverseSurface") + ";");
  // Repeated for the descendants because an inherited colour loses to any rule that matches the
  // child itself.
  rule(out, "tooltip *", " color: " + ref("onInverseSurface") + ";");
  rule(out, "separator", " background-color: " + ref("outlineVariant") + ";");
  rule(out, "scrollbar slider", " background-color: alpha(" + ref("onSurfaceVariant") + ", 0.5);");

  // Without a paper the dialogs take the scheme's usual dialog surface.
  const Color dialogBackground = theme.dialog.backgroundColor.value_or(scheme.surfaceContainerHigh);
  // This ties in specificity with .background near the top, so it has to come after that rule for
  // a dialog window carrying both classes to show the dialog colour.
  rule(out, "." + std::string(kDialogCssClass), " background-color: " + cssColor(dialogBackground) + ";");
}

// Each scope is put directly before the class selector, so it is either empty or ends in a space.
// The cast relies on the roles being numbered from 0 without gaps.
void appendTypeScaleRules(std::string& out, const TextTheme& textTheme, const std::string& scope) {
  for (std::size_t i = 0; i < kTextStyleRoleCount; ++i) {
    const auto role = static_cast<TextStyleRole>(i);
    rule(out, scope + "." + textStyleCssClass(role), fontDeclarations(textTheme[role]));
  }
}

// Only what the management dialog variant changes, scoped to its class.
void appendConfigDialogRules(std::string& out, const ThemeData& theme) {
  const ThemeData dialog = configDialogTheme(theme);
  // The trailing space makes a descendant selector; without it a widget would need both classes
  // itself. Two classes also outrank the single one of the general rules, so the dialog's styles
  // win inside it wherever they stand in the sheet.
  const std::string scope = "." + std::string(kConfigDialogCssClass) + " ";
  for (std::size_t i = 0; i < kTextStyleRoleCount; ++i) {
    const auto role = static_cast<TextStyleRole>(i);
    // Styles equal to the base theme are skipped, as the unscoped rule already covers them. A
    // field set in the base but unset in the variant is not undone by this: the base value still
    // applies.
    if (dialog.textTheme[role] != theme.textTheme[role]) {
      rule(out, scope + "." + textStyleCssClass(role), fontDeclarations(dialog.textTheme[role]));
    }
  }
  // Also holds when the base theme has no label style at all. If the variant has none, nothing is
  // written and any base rule stays in force.
  if (dialog.popupMenuLabelStyle && dialog.popupMenuLabelStyle != theme.popupMenuLabelStyle) {
    rule(out, scope + "." + std::string(kPopupMenuItemCssClass),
         fontDeclarations(*dialog.popupMenuLabelStyle));
  }
}

// Puts the separator before each ASCII capital and lowers it: "onPrimaryContainer" becomes
// "on_primary_container". A leading capital would yield a doubled separator after the callers'
// prefix, and a run of capitals is split letter by letter.
std::string kebab(std::string_view camel, char separator) {
  std::string out;
  for (char c : camel) {
    if (c >= 'A' && c <= 'Z') {
      out += separator;
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string textStyleCssClass(TextStyleRole role) { return "lumenar-" + kebab(textStyleRoleName(role), '-'); }

std::string colorRoleCssName(std::string_view roleName) { return "lumenar_" + kebab(roleName, '_'); }

std::string cssColor(Color color) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  if (color.isOpaque()) {
    std::string text = "#";
    for (int channel : {color.red(), color.green(), color.blue()}) {
      // High four bits first, then the low four: 171 gives digits 10 and 11, "ab". Channels must
      // lie in 0 to 255 for the index to stay within the table.
      text += kDigits[static_cast<std::size_t>(channel >> 4)];
      text += kDigits[static_cast<std::size_t>(channel & 0xF)];
    }
    return text;
  }
  // The opacity goes through number(), so the decimal sign is a point in any locale and half
  // opacity reads "0.5".
  return "rgba(" + integer(color.red()) + "," + integer(color.green()) + "," + integer(color.blue()) + "," +
         number(color.opacity()) + ")";
}

std::string appThemeCss(const ThemeData& theme) {
  std::string out =
      theme.brightness == Brightness::dark ? "/* Lumenar theme, dark */\n" : "/* Lumenar theme, light */\n";
  appendColorDefinitions(out, theme.colorScheme);
  appendWidgetRules(out, theme);
  appendTypeScaleRules(out, theme.textTheme, "");
  // Without a label style no rule is written, and menu items keep the font they inherit.
  if (theme.popupMenuLabelStyle) {
    rule(out, "." + std::string(kPopupMenuItemCssClass), fontDeclarations(*theme.popupMenuLabelStyle));
  }
  appendConfigDialogRules(out, theme);
  return out;
}

}  // namespace lumenar
