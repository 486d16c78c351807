/*
 * Keeps two message bands in step with application state: each derives its text from providers in
 * the container, and is shown or hidden by whether there is a text. A derived band runs its update
 * once in the constructor and again from its listeners, and update reads all its inputs afresh, so
 * it does not matter which provider changed. The locale is one of those inputs, so a band on
 * screen is reworded when the language changes.
 */
#include "features/app_shell/widgets/workspace_banners.h"

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/selectable_label.h"
#include "features/app_shell/models/workspace_banners.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

WorkspaceBanner::WorkspaceBanner(const char* name) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  set_name(name);
  get_style_context()->add_class("lumenar-workspace-banner");
  // Keeps a show_all on a parent from revealing a band without text. It also stops show_all from
  // reaching the label, which is why the label is shown by itself below.
  set_no_show_all(true);
  label_.set_name(std::string(name) + "-text");
  label_.set_xalign(0);
  label_.set_line_wrap(true);
  makeSelectable(label_);
  label_.get_style_context()->add_class("lumenar-body-medium");
  label_.set_margin_start(16);
  label_.set_margin_end(16);
  label_.set_margin_top(8);
  label_.set_margin_bottom(8);
  label_.show();
  pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
}

void WorkspaceBanner::setText(const std::optional<std::string>& text) {
  // Without a text the label keeps its old words, hidden along with the band.
  if (text) label_.set_text(*text);
  set_visible(text.has_value());
}

DataRootSessionBanner::DataRootSessionBanner(lumenar::Container& container)
    : WorkspaceBanner("data-root-session-banner"), container_(container) {
  update();
  lifetime_.hold(container_.listen(dataRootSessionInfoProvider,
                                   [this](const std::optional<DataRootSessionInfo>&) { update(); }));
  lifetime_.hold(container_.listen(interruptedDataFolderMoveProvider,
                                   [this](const std::optional<InterruptedDataFolderMove>&) { update(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { update(); }));
}

void DataRootSessionBanner::update() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  setText(dataRootBannerText(l10n, container_.read(dataRootSessionInfoProvider),
                             container_.read(interruptedDataFolderMoveProvider)));
}

BibleCatalogLoadIssuesBanner::BibleCatalogLoadIssuesBanner(lumenar::Container& container)
    : WorkspaceBanner("catalog-load-issues-banner"), container_(container) {
  update();
  lifetime_.hold(container_.listen(bibleCatalogProvider, [this](const AsyncValue<BibleCatalog>&) { update(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { update(); }));
}

void BibleCatalogLoadIssuesBanner::update() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  setText(catalogLoadIssuesBannerText(l10n, container_.read(bibleCatalogProvider)));
}

}  // namespace lumenar
