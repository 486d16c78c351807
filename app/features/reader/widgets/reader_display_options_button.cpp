#include "features/reader/widgets/reader_display_options_button.h"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <string>

#include "core/widgets/desktop_popup_menu.h"
#include "features/reader/models/reader_display_options_model.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/widgets/reader_field_box.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

ReaderDisplayOptionsButton::ReaderDisplayOptionsButton(lumenar::Container& container) : container_(container) {
  set_name("reader-display-options");
  set_visible_window(false);
  set_can_focus(true);
  set_size_request(-1, kReaderFieldHeight);
  set_valign(Gtk::ALIGN_CENTER);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::KEY_PRESS_MASK);
  set_tooltip_text(AppLocalizations(container_.read(effectiveUiLocaleProvider)).readerDisplayOptions());
  row_.set_margin_start(6);
  row_.set_margin_end(6);
  tune_.set_from_icon_name("emblem-system-symbolic", Gtk::ICON_SIZE_BUTTON);
  tune_.set_pixel_size(20);
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  arrow_.set_pixel_size(22);
  row_.pack_start(tune_, Gtk::PACK_SHRINK);
  row_.pack_start(arrow_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show_all();
}

bool ReaderDisplayOptionsButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paintReaderFieldBox(*this, cr);
  return Gtk::EventBox::on_draw(cr);
}

bool ReaderDisplayOptionsButton::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  showDisplayMenu();
  return true;
}

bool ReaderDisplayOptionsButton::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_space) {
    showDisplayMenu();
    return true;
  }
  return Gtk::EventBox::on_key_press_event(event);
}

void ReaderDisplayOptionsButton::showDisplayMenu() {
  const std::optional<RelativeRect> position = DesktopPopupMenu::positionBelow(*this, DesktopMenuAlign::end);
  if (!position) return;
  const ReaderDisplayOptionsEntry entry = readerDisplayOptionsEntry(
      container_.read(readerShowVerseNumbersProvider), AppLocalizations(container_.read(effectiveUiLocaleProvider)));
  DesktopPopupMenu::show<std::string>(*this, {DesktopPopupMenu::checkedItem(entry.checked, entry.label, entry.value)},
                                      *position, lifetime_.guarded([this](std::optional<std::string> result) {
                                        if (!readerDisplayOptionsToggles(result)) return;
                                        // A failed write keeps the flag, without a message.
                                        container_.notifier(readerShowVerseNumbersProvider).toggle().detach();
                                      }));
}

}  // namespace lumenar
