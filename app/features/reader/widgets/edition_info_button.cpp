#include "features/reader/widgets/edition_info_button.h"

#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "features/reader/models/edition_info_model.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

BibleEditionInfoButton::BibleEditionInfoButton(lumenar::Container& container) : container_(container) {
  installKitStylesheet("reader-edition-info-button",
                       ".lumenar-reader-info-button { min-width: 32px; min-height: 32px; padding: 0; }"
                       ".lumenar-reader-copyright-sign { color: @lumenar_primary; font-size: 15px; "
                       "font-weight: 600; }");
  set_name("edition-info-button-slot");
  // The size is requested on the surrounding box, so the slot keeps its 32 by 32 pixels while the
  // button inside is hidden.
  set_size_request(32, 32);
  set_valign(Gtk::ALIGN_CENTER);
  button_.set_name("edition-info-button");
  button_.set_relief(Gtk::RELIEF_NONE);
  button_.get_style_context()->add_class("lumenar-reader-info-button");
  info_.set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_BUTTON);
  info_.set_pixel_size(18);
  copyright_.set_text("\u00a9");
  copyright_.get_style_context()->add_class("lumenar-reader-copyright-sign");
  auto* faces = Gtk::make_managed<Gtk::Box>();
  faces->pack_start(info_, Gtk::PACK_EXPAND_WIDGET);
  faces->pack_start(copyright_, Gtk::PACK_EXPAND_WIDGET);
  button_.add(*faces);
  pack_start(button_, Gtk::PACK_EXPAND_WIDGET);
  // Shows the inner row itself, which update never touches; the button and the two faces are left
  // to the state.
  faces->show_all();
  // The state decides what shows, whatever show_all does around it.
  for (Gtk::Widget* face : std::initializer_list<Gtk::Widget*>{&button_, &info_, &copyright_}) face->set_no_show_all(true);
  lifetime_.connect(button_.signal_clicked(), [this] {
    // With no edition set there is nothing to show, and dereferencing the empty optional would be
    // undefined.
    if (meta_) BibleEditionInfoDialog::show(*this, container_, *meta_);
  });
  // Applies the state for no edition, since setMeta has not been called yet.
  update();
}

void BibleEditionInfoButton::setMeta(std::optional<BibleMeta> meta) {
  meta_ = std::move(meta);
  update();
}

void BibleEditionInfoButton::update() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  // A null pointer stands for no edition, so the model decides that case as well.
  const EditionInfoButtonState state = editionInfoButtonState(meta_ ? &*meta_ : nullptr, l10n);
  button_.set_visible(state.shown);
  button_.set_sensitive(state.enabled);
  info_.set_visible(state.icon == EditionInfoIcon::info);
  copyright_.set_visible(state.icon == EditionInfoIcon::copyright);
  if (state.tooltip) {
    setTooltip(button_, *state.tooltip);
  } else {
    // Takes away the tooltip that an earlier edition may have left on the button.
    button_.set_has_tooltip(false);
  }
}

}  // namespace lumenar
