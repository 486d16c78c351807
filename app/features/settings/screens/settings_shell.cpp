/*
 * Lays out the settings dialog and ties its rail and pane to one shared value, the current
 * destination. A tap on a rail tile does not switch the page itself: it sets the notifier, and the
 * shell's listener then moves the rail's mark and has the pane build the new page.
 * SettingsShell::show makes the notifier, lends it to the shell by reference and shares its
 * ownership with the scope widget, where pages find it by walking up their parents.
 */
#include "features/settings/screens/settings_shell.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/managed_widget.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/screens/settings_dialog_opener.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/screens/theme_settings_screen.h"

namespace lumenar {

namespace {

constexpr int kRailWidth = 200;
constexpr int kPageMaxWidth = 640;

// The hover and the selected rule weigh the same in CSS, so the later one wins: a selected tile
// keeps its selected fill under the pointer.
constexpr const char* kCss = R"css(
.lumenar-settings-rail-tile {
  background-image: none;
  background-color: transparent;
  border: none;
  box-shadow: none;
  border-radius: 0;
  padding: 8px 16px;
  transition: background-color 200ms ease-in-out;
}
.lumenar-settings-rail-tile:hover { background-color: alpha(@lumenar_on_surface, 0.06); }
.lumenar-settings-rail-tile.lumenar-selected { background-color: alpha(@lumenar_primary_container, 0.35); }
)css";

const char* iconOf(SettingsDestination destination) {
  switch (destination) {
    case SettingsDestination::general:
      return "preferences-system-symbolic";
    case SettingsDestination::theme:
      return "applications-graphics-symbolic";
    case SettingsDestination::typographicProfiles:
      return "font-x-generic-symbolic";
    case SettingsDestination::copyProfiles:
      return "edit-copy-symbolic";
    case SettingsDestination::modules:
      break;
  }
  return "package-x-generic-symbolic";
}

// The General and Theme pages keep to the pane's top-left corner, at most
// this wide.
class PageWidthLimit : public Gtk::Box {
 public:
  PageWidthLimit(Gtk::Widget& page, const char* name) {
    set_name(name);
    set_halign(Gtk::ALIGN_START);
    set_valign(Gtk::ALIGN_FILL);
    pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  }

 protected:
  // A page with a minimum of 300 reports 300 and 640, so in a pane 500 wide it gets 500. A minimum
  // of 700 is cut to 640, because GTK expects the minimum not to exceed the natural width.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    minimum = std::min(minimum, kPageMaxWidth);
    natural = kPageMaxWidth;
  }
};

// What a destination shows while its page is not built in.
Gtk::Widget& placeholderPage(const std::string& label) {
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_name("settings-placeholder-page");
  text->get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleMedium));
  return *text;
}

}  // namespace

// The value is stored before the listeners run, so one that reads value() sees the new
// destination. The early return also keeps a tap on the current tile from rebuilding its page and
// losing what it held.
void SettingsDestinationNotifier::set(SettingsDestination value) {
  if (value == value_) return;
  value_ = value;
  listeners_.notify(value);
}

SettingsDestinationScope::SettingsDestinationScope(std::shared_ptr<SettingsDestinationNotifier> notifier,
                                                   Gtk::Widget& session)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), notifier_(std::move(notifier)) {
  set_name("settings-destination-scope");
  pack_start(session, Gtk::PACK_EXPAND_WIDGET);
}

// The search starts at the widget itself. A page still under construction has no parent yet, so it
// must be packed into the dialog before it asks.
SettingsDestinationNotifier& SettingsDestinationScope::notifierOf(Gtk::Widget& widget) {
  for (Gtk::Widget* at = &widget; at; at = at->get_parent()) {
    if (auto* scope = dynamic_cast<SettingsDestinationScope*>(at)) return scope->notifier();
  }
  throw LogicError("SettingsDestinationScope::notifierOf called outside a settings dialog.");
}

SettingsRailTile::SettingsRailTile(SettingsDestination destination, std::function<void()> onTap)
    : content_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  installKitStylesheet("settings-shell", kCss);
  set_name(settingsRailTileName(destination));
  get_style_context()->add_class("lumenar-settings-rail-tile");
  set_relief(Gtk::RELIEF_NONE);
  icon_.set_from_icon_name(iconOf(destination), Gtk::ICON_SIZE_MENU);
  icon_.set_pixel_size(18);
  icon_.set_valign(Gtk::ALIGN_START);
  label_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
  label_.set_xalign(0);
  label_.set_valign(Gtk::ALIGN_START);
  label_.set_line_wrap(true);
  label_.set_lines(2);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  // A tiny natural width keeps a long label from widening the rail; packed to expand, the label
  // still gets the room left beside the icon and wraps there, to two lines at most before the
  // ellipsis.
  label_.set_max_width_chars(1);
  content_.pack_start(icon_, Gtk::PACK_SHRINK);
  content_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  add(content_);
  // The toolkit has turned the toggle over by the time this runs; setting
  // it back from code is reported as a click too.
  lifetime_.connect(signal_clicked(), [this, onTap = std::move(onTap)] {
    if (syncing_) return;
    // Puts the toggle back before asking. A tap on an unselected tile turns it on, this turns it
    // off, and the rail turns it on once the destination has changed. A tap on the selected tile
    // turns it off, and only this line restores it, as the notifier ignores an equal value.
    showSelected();
    onTap();
  });
}

void SettingsRailTile::setSelected(bool selected) {
  selected_ = selected;
  showSelected();
}

void SettingsRailTile::showSelected() {
  if (selected_) {
    get_style_context()->add_class("lumenar-selected");
  } else {
    get_style_context()->remove_class("lumenar-selected");
  }
  syncing_ = true;
  set_active(selected_);
  syncing_ = false;
}

// tiles_ holds plain pointers in the order of kSettingsDestinations, while the column owns the
// managed tiles. Each tile copies onSelect, since the parameter is gone after construction. Labels
// stay empty until relabel is called.
SettingsRail::SettingsRail(SettingsDestination current, std::function<void(SettingsDestination)> onSelect)
    : column_(Gtk::ORIENTATION_VERTICAL) {
  set_name("settings-rail");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_size_request(kRailWidth, -1);
  column_.set_margin_top(8);
  column_.set_margin_bottom(8);
  for (std::size_t i = 0; i < kSettingsDestinations.size(); ++i) {
    const SettingsDestination destination = kSettingsDestinations[i];
    tiles_[i] = Gtk::make_managed<SettingsRailTile>(destination, [onSelect, destination] { onSelect(destination); });
    column_.pack_start(*tiles_[i], Gtk::PACK_SHRINK);
  }
  add(column_);
  setCurrent(current);
}

void SettingsRail::setCurrent(SettingsDestination current) {
  for (std::size_t i = 0; i < kSettingsDestinations.size(); ++i) tiles_[i]->setSelected(kSettingsDestinations[i] == current);
}

void SettingsRail::relabel(const AppLocalizations& l10n) {
  for (std::size_t i = 0; i < kSettingsDestinations.size(); ++i) {
    tiles_[i]->setLabel(settingsDestinationLabel(l10n, kSettingsDestinations[i]));
  }
}

// Keeps a reference to pages, so the map must outlive the pane. No page exists until the first
// show.
SettingsPane::SettingsPane(lumenar::Container& container, const SettingsPages& pages, DesktopManagementSessionState& session)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), pages_(pages), session_(session) {
  set_name("settings-pane");
}

// The old page is destroyed before the new one is built. Nothing here compares destinations:
// asking for the same one again builds a fresh page.
void SettingsPane::show(SettingsDestination destination) {
  if (page_) destroyManagedWidget(*page_);
  page_ = &makePage(destination);
  pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  page_->show_all();
}

// General and Theme are decided before the map is consulted, so an entry for them in pages_ is
// never used. For the others a missing entry, an empty function and a null result all end at the
// placeholder.
Gtk::Widget& SettingsPane::makePage(SettingsDestination destination) {
  switch (destination) {
    case SettingsDestination::general:
      return *Gtk::make_managed<PageWidthLimit>(*Gtk::make_managed<SettingsScreen>(container_),
                                                "settings-general-pane");
    case SettingsDestination::theme:
      return *Gtk::make_managed<PageWidthLimit>(*Gtk::make_managed<ThemeSettingsScreen>(container_),
                                                "settings-theme-pane");
    default:
      break;
  }
  const auto maker = pages_.find(destination);
  if (maker != pages_.end() && maker->second) {
    if (Gtk::Widget* page = maker->second(container_, session_)) return *page;
  }
  return placeholderPage(settingsDestinationLabel(AppLocalizations(container_.read(effectiveUiLocaleProvider)),
                                                  destination));
}

// pane_ is built from *pages_, not from the parameter, which has been moved from by then; this
// relies on pages_ being declared before pane_. The header starts with empty texts that relabel
// fills in.
SettingsShell::SettingsShell(lumenar::Container& container, std::shared_ptr<const SettingsPages> pages,
                             DesktopManagementScope& scope, SettingsDestinationNotifier& destination)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      pages_(std::move(pages)),
      destination_(destination),
      header_(
          "", [this] { DesktopDialogRoute::of(*this).close(); }, ""),
      body_(Gtk::ORIENTATION_HORIZONTAL),
      rail_(destination.value(), [&destination](SettingsDestination chosen) { destination.set(chosen); }),
      divider_(Gtk::ORIENTATION_VERTICAL),
      pane_(container, *pages_, scope.session()) {
  set_name("settings-shell");
  header_.set_name("settings-header");
  pack_start(header_, Gtk::PACK_SHRINK);
  body_.pack_start(rail_, Gtk::PACK_SHRINK);
  body_.pack_start(divider_, Gtk::PACK_SHRINK);
  body_.pack_start(pane_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  relabel();
  pane_.show(destination_.value());
  // lifetime_ is the last member and so is destroyed first, while the rail and the pane used here
  // still exist.
  lifetime_.hold(destination_.listen([this](SettingsDestination chosen) {
    rail_.setCurrent(chosen);
    pane_.show(chosen);
  }));
  // A new interface language relabels the whole dialog at once, in place:
  // the pages follow it themselves, so that the keyboard focus stays where
  // it was (on the language just chosen).
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](AppLocale) { relabel(); }));
  followHeight(scope.constraints());
  lifetime_.hold(scope.listen([this](const BoxConstraints& constraints) { followHeight(constraints); }));
}

void SettingsShell::relabel() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  header_.setTexts(l10n.settingsDialogTitle(), l10n.settingsClose());
  rail_.relabel(l10n);
}

// Rounds down so that the request never exceeds the limit: 613.7 becomes 613. The -1 leaves the
// width free, and an unbounded height keeps the last request.
void SettingsShell::followHeight(const BoxConstraints& constraints) {
  // The rail and the pane take the whole height the dialog's body may have.
  if (constraints.hasBoundedHeight()) set_size_request(-1, static_cast<int>(std::floor(constraints.maxHeight)));
}

Completion<void> SettingsShell::show(Gtk::Widget& anchor, lumenar::Container& container, SettingsPages pages,
                                     SettingsDestination destination) {
  // The lambdas share ownership of the notifier and the pages, so both can outlive this call. The
  // container is captured by reference and must itself outlive the dialog.
  auto notifier = std::make_shared<SettingsDestinationNotifier>(destination);
  auto sharedPages = std::make_shared<const SettingsPages>(std::move(pages));
  Completer<void> closed;
  DesktopDialogShell::showManagement(
      anchor,
      [&container, sharedPages, notifier](DesktopManagementScope& scope) -> Gtk::Widget& {
        return *Gtk::make_managed<SettingsShell>(container, sharedPages, scope, *notifier);
      },
      [notifier](Gtk::Widget& session) -> Gtk::Widget& {
        return *Gtk::make_managed<SettingsDestinationScope>(notifier, session);
      })
      .then([closed, notifier]() mutable {
        // The holder goes before the caller hears of the closing: nothing
        // of the destination outlives the dialog.
        notifier.reset();
        closed.complete();
      });
  return closed.completion();
}

void openSettingsDialog(Gtk::Widget& anchor, lumenar::Container& container, SettingsPages pages,
                        SettingsDestination destination) {
  SettingsShell::show(anchor, container, std::move(pages), destination);
}

}  // namespace lumenar
