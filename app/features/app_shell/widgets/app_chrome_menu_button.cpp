/*
 * Shows the app menu button and turns the shell's menu model into popup entries. The constructor
 * lays out logo, name and chevron, sets their first texts and tint, then listens for theme and
 * locale changes to refresh them. A click runs openMenu, which builds the entries afresh, shows
 * them under the button and emits the chosen action through chosen_. Carrying out the action is
 * left to the listeners.
 */
#include "features/app_shell/widgets/app_chrome_menu_button.h"

#include "core/theme/model/theme_spec.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/kit_tooltips.h"
#include "core/workspace/workspace_tour_targets.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr int kLogoSize = 28;
constexpr int kChevronSize = 18;
constexpr int kMenuMinWidth = 300;
constexpr int kNameMaxWidth = 120;

// The switch has no default, so a compiler that checks enum switches can point out a new icon left
// without a name. An entry without an icon gets an empty string, never a null pointer.
const char* iconNameOf(AppChromeMenuIcon icon) {
  switch (icon) {
    case AppChromeMenuIcon::commandKey:
      return "input-keyboard-symbolic";
    case AppChromeMenuIcon::gear:
      return "preferences-system-symbolic";
    case AppChromeMenuIcon::help:
      return "help-browser-symbolic";
    case AppChromeMenuIcon::information:
      return "help-about-symbolic";
    case AppChromeMenuIcon::logOut:
      return "system-log-out-symbolic";
    case AppChromeMenuIcon::none:
      break;
  }
  return "";
}

// Dividers and expanders return from inside the switch; a plain item breaks out of it to the
// return at the end.
DesktopMenuEntry<AppChromeMenuAction> menuEntryOf(const AppChromeMenuEntry& entry) {
  using Menu = DesktopPopupMenu;
  switch (entry.kind) {
    case AppChromeMenuEntry::Kind::divider:
      return Menu::divider<AppChromeMenuAction>();
    case AppChromeMenuEntry::Kind::expander: {
      std::vector<DesktopPopupMenuExpanderChild<AppChromeMenuAction>> children;
      for (const AppChromeMenuEntry& child : entry.children) {
        // A child is dereferenced for its action, so one without an action is left out: three
        // children of which one has none give two rows. Only one level is unfolded, as a child's
        // own children are not read.
        if (child.action) children.push_back({child.label, child.shortcut, *child.action});
      }
      return Menu::expander(std::move(children), entry.label, iconNameOf(entry.icon));
    }
    case AppChromeMenuEntry::Kind::item:
      break;
  }
  // An item that carries no action reports `actions` when chosen, which the workspace answers by
  // toggling the palette.
  return Menu::item(entry.label, entry.action.value_or(AppChromeMenuAction::actions),
                    {.icon = iconNameOf(entry.icon), .shortcut = entry.shortcut});
}

}  // namespace

AppChromeMenuButton::AppChromeMenuButton(lumenar::Container& container)
    : container_(container), row_(Gtk::ORIENTATION_HORIZONTAL), logo_(container, kLogoSize) {
  // The name is read from the tour's target list instead of being written here, so the two cannot
  // drift apart.
  set_name(std::string(container_.read(workspaceTourTargetsProvider).menuButton));
  get_style_context()->add_class("lumenar-app-menu-button");
  set_relief(Gtk::RELIEF_NONE);
  set_size_request(-1, 40);
  name_.set_name("app-menu-product-name");
  name_.get_style_context()->add_class("lumenar-app-menu-name");
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_single_line_mode(true);
  // GTK takes this limit in characters, not pixels: 120 / 8 gives 15, and a longer name ends in an
  // ellipsis. The lower bound of 1 matters only if the constant drops below 8.
  name_.set_max_width_chars(std::max(1, kNameMaxWidth / 8));
  name_.set_margin_start(8);
  chevron_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  chevron_.set_pixel_size(kChevronSize);
  chevron_.set_margin_start(2);
  chevron_.set_opacity(0.65);
  row_.pack_start(logo_, Gtk::PACK_SHRINK);
  row_.pack_start(name_, Gtk::PACK_SHRINK);
  row_.pack_start(chevron_, Gtk::PACK_SHRINK);
  add(row_);
  updateTexts();
  logo_.setTint(container_.read(themePreferenceProvider).seedColor());
  lifetime_.connect(signal_clicked(), [this] { openMenu(); });
  lifetime_.hold(container_.listen(themePreferenceProvider,
                                   [this](const ThemeSpec& theme) { logo_.setTint(theme.seedColor()); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTexts(); }));
}

void AppChromeMenuButton::updateTexts() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  name_.set_text(l10n.appTitle());
  setTooltip(*this, l10n.appMenuTooltip());
}

void AppChromeMenuButton::openMenu() {
  const auto position = DesktopPopupMenu::positionBelow(*this, DesktopMenuAlign::start);
  // Without a position there is nowhere to put the menu, so the click does nothing.
  if (!position) return;
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  std::vector<DesktopMenuEntry<AppChromeMenuAction>> entries;
  // Labels are made for the locale in force at this opening, which is why updateTexts need not
  // deal with the menu.
  for (const AppChromeMenuEntry& entry : appChromeMenuEntries(l10n)) entries.push_back(menuEntryOf(entry));
  DesktopPopupMenu::show<AppChromeMenuAction>(*this, std::move(entries), *position,
                                              lifetime_.guarded([this](std::optional<AppChromeMenuAction> chosen) {
                                                // An empty result means no entry was chosen, and
                                                // listeners then hear nothing.
                                                if (chosen) chosen_.emit(*chosen);
                                              }),
                                              {.minWidth = kMenuMinWidth});
}

}  // namespace lumenar
