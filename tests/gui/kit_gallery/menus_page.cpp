// Popup menus: a drop-down aligned to its anchor's start, one aligned to the
// end at the window's right edge, one near the bottom, and a context menu
// anywhere below. A line in the bar says what the last menu closed with, as
// the screen it serves would show the choice.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <vector>

#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/widget_lifetime.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

using Menu = DesktopPopupMenu;

// The three buttons go through openBelow and the context area calls open directly. Both ways end
// in Menu::show, whose callback writes the result to outcome_, so there is one place where a
// choice becomes visible.
class MenusPage : public Gtk::Box {
 public:
  explicit MenusPage(GalleryContext& context)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        context_(context),
        bar_(Gtk::ORIENTATION_HORIZONTAL),
        edition_(context.l10n.kitListsEditionButton()),
        options_(context.l10n.kitListsOptionsButton()),
        low_(context.l10n.kitListsLowButton()),
        hint_(context.l10n.kitListsContextHint()),
        outcome_("Nothing chosen yet") {
    set_name("menus-page");
    edition_.set_name("edition-button");
    options_.set_name("options-button");
    low_.set_name("low-button");
    // Off the window's edges by more than a menu's margin, so that a menu's
    // edge meets its button's.
    bar_.set_margin_start(24);
    bar_.set_margin_end(24);
    bar_.set_margin_top(12);
    low_.set_margin_start(24);
    low_.set_margin_bottom(12);
    bar_.pack_start(edition_, Gtk::PACK_SHRINK);
    outcome_.set_name("menus-outcome");
    outcome_.set_margin_start(24);
    bar_.pack_start(outcome_, Gtk::PACK_SHRINK);
    // Packed from the end, which puts this button at the bar's far edge, where an end-aligned menu
    // has to open inwards.
    bar_.pack_end(options_, Gtk::PACK_SHRINK);
    pack_start(bar_, Gtk::PACK_SHRINK);
    area_.set_name("context-area");
    area_.add(hint_);
    pack_start(area_, Gtk::PACK_EXPAND_WIDGET);
    low_.set_halign(Gtk::ALIGN_START);
    pack_end(low_, Gtk::PACK_SHRINK);

    // The entries are built anew on each click, so open can move them into the menu without
    // keeping a copy.
    lifetime_.connect(edition_.signal_clicked(), [this] { openBelow(edition_, DesktopMenuAlign::start, editions()); });
    lifetime_.connect(options_.signal_clicked(), [this] { openBelow(options_, DesktopMenuAlign::end, actions()); });
    lifetime_.connect(low_.signal_clicked(), [this] { openBelow(low_, DesktopMenuAlign::start, editions()); });
    // GDK delivers only the event types in a widget's mask, so presses are asked for explicitly.
    area_.add_events(Gdk::BUTTON_PRESS_MASK);
    lifetime_.connect(area_.signal_button_press_event(), [this](GdkEventButton* event) {
      // GDK sends a double click as an extra event with another type, and the type check keeps it
      // from opening a second menu. Button 3 is the secondary button; other presses return false
      // and pass on.
      if (event->type != GDK_BUTTON_PRESS || event->button != 3) return false;
      // With no position there is no menu, but the press still counts as handled.
      if (auto position = Menu::positionAtPointer(area_, event->x, event->y)) open(actions(), *position, {});
      return true;
    });
  }

 private:
  // The second argument of an item is the value the menu returns, not its label. The header and
  // the divider carry no value, and the offline item is shown disabled.
  std::vector<DesktopMenuEntry<std::string>> editions() const {
    const AppLocalizations& l10n = context_.l10n;
    return {Menu::header<std::string>(l10n.kitListsEditionsHeader()),
            Menu::checkedItem(true, "KJV", std::string("KJV")),
            Menu::checkedItem(false, "WEB", std::string("WEB")),
            Menu::divider<std::string>(),
            Menu::item(l10n.kitListsOfflineCatalog(), std::string("offline"), {.enabled = false}),
            Menu::item(l10n.kitListsManageEditions(), std::string("__manage_bibles__"),
                       {.icon = "emblem-system-symbolic"})};
  }

  // Used by both the options button and the context area. The expander holds two nested choices,
  // which return "plain" and "quoted" like top-level items.
  std::vector<DesktopMenuEntry<std::string>> actions() const {
    const AppLocalizations& l10n = context_.l10n;
    return {Menu::item(l10n.kitListsReadHere(), std::string("read"),
                       {.icon = "document-open-symbolic", .shortcut = "Ctrl+R"}),
            Menu::expander<std::string>({{l10n.kitListsPlainText(), "", "plain"},
                                         {l10n.kitListsQuoted(), "Ctrl+Q", "quoted"}},
                                        l10n.kitListsCopyAs(), "edit-copy-symbolic"),
            Menu::item(l10n.kitListsAutomatic(), std::string("__automatic__"))};
  }

  // When the anchor yields no position, nothing opens and the outcome line stays as it was. Menus
  // under a button are at least 240 wide; the context menu passes default constraints.
  void openBelow(Gtk::Widget& anchor, DesktopMenuAlign align, std::vector<DesktopMenuEntry<std::string>> entries) {
    auto position = Menu::positionBelow(anchor, align);
    if (!position) return;
    open(std::move(entries), *position, {.minWidth = 240});
  }

  void open(std::vector<DesktopMenuEntry<std::string>> entries, const Edges& position,
            const DesktopMenuConstraints& constraints) {
    Menu::show<std::string>(
        *this, std::move(entries), position, lifetime_.guarded([this](std::optional<std::string> chosen) {
          // Shows the returned value rather than the translated label: picking the first edition
          // gives "Chosen: KJV" in each locale. An empty optional means the menu closed without a
          // choice.
          outcome_.set_text(chosen ? "Chosen: " + *chosen : "Closed with nothing chosen");
        }),
        constraints);
  }

  GalleryContext& context_;
  Gtk::Box bar_;
  Gtk::Button edition_;
  Gtk::Button options_;
  Gtk::Button low_;
  Gtk::EventBox area_;
  Gtk::Label hint_;
  Gtk::Label outcome_;
  // Declared last and so destroyed first, before the buttons and labels its handlers refer to.
  WidgetLifetime lifetime_;
};

Gtk::Widget& makeMenusPage(GalleryContext& context) { return *Gtk::make_managed<MenusPage>(context); }

const GalleryPage kMenus("menus", makeMenusPage);

}  // namespace
}  // namespace lumenar::gallery
