#pragma once

// What the settings pages show for the values they offer: the labels of the
// start-up tab kinds, interface languages, editions, theme presets and
// appearances (the search options are labelled as the search tab labels
// them), the description of the default edition, and the
// theme choice each preset's swatch previews.

#include <optional>
#include <string>
#include <string_view>

#include "core/bible_catalog/bible_catalog.h"
#include "core/theme/model/theme_spec.h"
#include "core/workspace/workspace_tab_kind.h"
#include "l10n/app_localizations.h"

namespace lumenar {

std::string startupTabLabel(const AppLocalizations& l10n, WorkspaceTabKind kind);
// "system" is localized; "en", "fr" and "pt_BR" are named in their own
// language; any other tag is shown as it is.
std::string interfaceLanguageLabel(const AppLocalizations& l10n, std::string_view tag);
// "auto" is localized; a key the catalog holds gives the edition's name
// unless that is empty; anything else the key itself. No catalog: the key.
std::string editionLabel(const AppLocalizations& l10n, const BibleCatalog* catalog, const std::string& key);
// The description of the default-edition row: which edition "auto" stands
// for in the interface language, when it is stored and the catalog names
// one; the general description otherwise.
std::string defaultEditionDescription(const AppLocalizations& l10n, const BibleCatalog* catalog,
                                      const std::string& stored);

std::string presetLabel(const AppLocalizations& l10n, ThemePresetId preset);
std::string appearanceLabel(const AppLocalizations& l10n, ThemeAppearance appearance);
// The choice a preset's swatch shows: a fixed preset as it is; custom with
// the stored custom colours (spring's accent when none is stored).
ThemeSpec previewSpec(ThemePresetId preset, const ThemeSpec& current);
// 0 for an infinite or not-a-number hue; otherwise clamped to 0..360.
double clampHue(double hue);

// Where the theme page's sliders stand for a stored choice.
struct CustomThemeSliderValues {
  double seedHue = 0.0;
  double seedSaturation = 0.0;
  bool paperEnabled = false;
  double paperHue = 0.0;
  double paperSaturation = 0.0;

  bool operator==(const CustomThemeSliderValues&) const = default;
};
CustomThemeSliderValues customThemeSliderValues(const ThemeSpec& spec);

}  // namespace lumenar
