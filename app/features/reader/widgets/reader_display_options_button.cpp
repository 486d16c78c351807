/*
 * Draws a field with two icons and opens a menu with a single checked item below it. The item is
 * built from the providers each time the menu opens, so its tick shows the flag as it is then. The
 * menu's answer arrives in a callback, which starts the toggle on the provider's notifier.
 */
#include "features/reader/widgets/reader_display_options_button.h"

#include <optional>
#include <string>

#include "core/widgets/desktop_popup_menu.h"
#include "features/reader/models/reader_display_options_model.h"
#include "features/reader/providers/reader_providers.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

ReaderDisplayOptionsButton::ReaderDisplayOptionsButton(lumenar::Container& container)
    : ReaderDropDownField("reader-display-options",
                          AppLocalizations(container.read(effectiveUiLocaleProvider)).readerDisplayOptions()),
      container_(container) {
  row_.set_margin_start(6);
  row_.set_margin_end(6);
  tune_.set_from_icon_name("emblem-system-symbolic", Gtk::ICON_SIZE_BUTTON);
  tune_.set_pixel_size(20);
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  arrow_.set_pixel_size(22);
  row_.pack_start(tune_, Gtk::PACK_SHRINK);
  row_.pack_start(arrow_, Gtk::PACK_SHRINK);
  add(row_);
  // Shows only the row and its icons; whether the button itself is shown is left to its parent.
  row_.show_all();
}

void ReaderDisplayOptionsButton::showDisplayMenu() {
  const std::optional<Edges> position = DesktopPopupMenu::positionBelow(*this, DesktopMenuAlign::end);
  // Without a position there is nowhere to open the menu, so the press does nothing.
  if (!position) return;
  const ReaderDisplayOptionsEntry entry = readerDisplayOptionsEntry(
      container_.read(readerShowVerseNumbersProvider), AppLocalizations(container_.read(effectiveUiLocaleProvider)));
  DesktopPopupMenu::show<std::string>(*this, {DesktopPopupMenu::checkedItem(entry.checked, entry.label, entry.value)},
                                      *position, lifetime_.guarded([this](std::optional<std::string> result) {
                                        // The model decides which answers count as a switch; the
                                        // others leave the flag alone.
                                        if (!readerDisplayOptionsToggles(result)) return;
                                        // A failed write keeps the flag, without a message.
                                        container_.notifier(readerShowVerseNumbersProvider).toggle().detach();
                                      }));
}

}  // namespace lumenar
