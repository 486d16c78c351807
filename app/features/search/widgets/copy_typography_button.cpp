/*
 * Draws two flat buttons and a divider as one outlined control and keeps it in step with three
 * providers. Locale changes rewrite the tooltips, while changes of the profiles or of the
 * preferences refade the arrow. A click on the left half calls the owner's callback; a click on
 * the right half reads the providers afresh and opens the menu. A choice is written to the
 * preferences notifier, and the state comes back through the provider, so the widget keeps no copy
 * of it.
 */
#include "features/search/widgets/copy_typography_button.h"

#include <gtkmm/image.h>

#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/providers/typography_runtime_prefs_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The listeners are registered last and with immediate delivery: their first calls set the
// tooltips and the arrow's opacity, so the buttons and the menu image must already exist by then.
SearchCopyTypographyButton::SearchCopyTypographyButton(lumenar::Container& container, std::function<void()> onCopy)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), container_(container), onCopy_(std::move(onCopy)) {
  set_name("search-copy-typography");
  set_app_paintable(true);
  set_valign(Gtk::ALIGN_CENTER);
  set_size_request(-1, 40);
  copy_.set_name("search-copy-button");
  copy_.set_relief(Gtk::RELIEF_NONE);
  copy_.set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  copy_.set_size_request(36, 40);
  menu_.set_name("search-copy-typography-menu");
  menu_.set_relief(Gtk::RELIEF_NONE);
  menu_.set_image_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  menu_.set_size_request(28, 40);
  divider_.set_size_request(1, 24);
  divider_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(copy_, Gtk::PACK_SHRINK);
  pack_start(divider_, Gtk::PACK_SHRINK);
  pack_start(menu_, Gtk::PACK_SHRINK);
  lifetime_.connect(copy_.signal_clicked(), [this] {
    if (onCopy_) onCopy_();
  });
  lifetime_.connect(menu_.signal_clicked(), [this] {
    // The button itself stays sensitive while the menu half is disabled, so this test is what
    // stops the click.
    if (menuEnabled()) showTypographicMenu();
  });
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTexts(); },
                                   ListenOptions::immediately()));
  lifetime_.hold(container_.listen(typographicProfilesProvider, [this](const auto&) { updateMenuHalf(); },
                                   ListenOptions::immediately()));
  lifetime_.hold(container_.listen(typographyRuntimePrefsProvider, [this](const auto&) { updateMenuHalf(); },
                                   ListenOptions::immediately()));
  show_all();
}

// The halves' tooltips, which name them too, in the interface's language.
void SearchCopyTypographyButton::updateTexts() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  setTooltip(copy_, l10n.searchCopyTypographyCopy());
  setTooltip(menu_, l10n.searchCopyTypographyProfiles());
}

// An error disables the menu even if an older value is still held: a state with both a value and
// an error gives false. The emptiness test comes last because it dereferences the value that
// hasValue() has just confirmed.
bool SearchCopyTypographyButton::menuEnabled() const {
  const auto profiles = container_.read(typographicProfilesProvider);
  const auto prefs = container_.read(typographyRuntimePrefsProvider);
  return profiles.hasValue() && !profiles.hasError() && prefs.hasValue() && !prefs.hasError() &&
         !profiles.valueOrNull()->empty();
}

void SearchCopyTypographyButton::updateMenuHalf() {
  const bool enabled = menuEnabled();
  // Only the look changes here; whether a click works is decided anew in the click handler.
  if (Gtk::Widget* image = menu_.get_image()) image->set_opacity(enabled ? 1.0 : 0.4);
}

bool SearchCopyTypographyButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  const Gtk::Allocation box = get_allocation();
  // The half-pixel inset lets the one-pixel outline cover whole pixels: at width 80 the path runs
  // from 0.5 to 79.5, and the stroke fills columns 0 and 79 instead of blurring over two.
  roundedRectanglePath(cr, 0.5, 0.5, box.get_width() - 1, box.get_height() - 1, 8);
  setCairoSource(cr, scheme.surfaceContainerHighest);
  // Keeps the path, which the outline below strokes again.
  cr->fill_preserve();
  setCairoSource(cr, scheme.outline, 0.35);
  cr->set_line_width(1);
  cr->stroke();
  return Gtk::Box::on_draw(cr);
}

// Reads the providers itself and repeats the checks it depends on, as the profile list is
// dereferenced below. Preferences without a value fall back to a default-constructed set.
void SearchCopyTypographyButton::showTypographicMenu() {
  const auto profiles = container_.read(typographicProfilesProvider);
  const auto prefsValue = container_.read(typographyRuntimePrefsProvider);
  if (!profiles.hasValue() || profiles.valueOrNull()->empty()) return;
  const TypographyRuntimePrefs prefs =
      prefsValue.valueOrNull() != nullptr ? *prefsValue.valueOrNull() : TypographyRuntimePrefs{};
  const auto position = DesktopPopupMenu::positionBelow(*this, DesktopMenuAlign::end);
  // Without a position there is nowhere to open the menu, so the click has no effect.
  if (!position) return;
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  std::vector<DesktopMenuEntry<std::string>> entries;
  entries.push_back(DesktopPopupMenu::header<std::string>(l10n.searchCopyTypographyProfiles()));
  // The automatic entry shares one string value space with the profile ids, so no profile may have
  // the id kAutomaticTypographyChoice: choosing it would switch to automatic.
  entries.push_back(DesktopPopupMenu::checkedItem(prefs.automatic, l10n.searchCopyTypographyAutomatic(),
                                                  std::string(kAutomaticTypographyChoice)));
  for (const auto& profile : *profiles.valueOrNull()) {
    // The automatic flag wins over specificId. With automatic on and specificId "a", profile "a"
    // stays unticked and only the first entry is ticked.
    entries.push_back(DesktopPopupMenu::checkedItem(!prefs.automatic && prefs.specificId == profile.id,
                                                    profile.languageTag + " \u2014 " + profile.name, profile.id));
  }
  DesktopPopupMenu::show<std::string>(*this, std::move(entries), *position,
                                      lifetime_.guarded([this](std::optional<std::string> chosen) {
                                        // A menu closed without a choice leaves the preference as
                                        // it was.
                                        if (!chosen) return;
                                        auto& prefs = container_.notifier(typographyRuntimePrefsProvider);
                                        if (*chosen == kAutomaticTypographyChoice) {
                                          // The write is not awaited; the next opening of the menu
                                          // reads its ticks from the provider again.
                                          prefs.setAutomatic().detach();
                                        } else {
                                          prefs.setSpecificProfile(*chosen).detach();
                                        }
                                      }),
                                      {.minWidth = 240});
}

}  // namespace lumenar
