#pragma once

// The settings dialog: a management dialog with the header ("Settings" and
// a close button), a rail of the five destinations on the left and the page
// of the current one on the right. Any screen opens it at a destination:
//
//   SettingsShell::show(anchor, container, pages, SettingsDestination::modules)
//       .then([] { /* the dialog has closed */ });
//
// Each opening has a destination holder of its own, made with the
// requested destination and dropped when the dialog closes: nothing of it
// is stored. The pages read and change it through SettingsDestinationScope
// (pages pushed over the dialog, the profile editors, included); the shell
// follows its changes, and the page of the destination is made afresh each
// time it comes into the pane.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/togglebutton.h>

#include <array>
#include <functional>
#include <memory>

#include "core/base/completion.h"
#include "core/base/listener_list.h"
#include "core/state/container.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/widget_lifetime.h"
#include "core/workspace/settings_destination.h"
#include "features/settings/screens/settings_destinations.h"
#include "features/settings/screens/settings_pages.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The current destination of one open dialog. Setting the value it already
// holds tells nobody.
class SettingsDestinationNotifier {
 public:
  explicit SettingsDestinationNotifier(SettingsDestination value) : value_(value) {}

  SettingsDestination value() const { return value_; }
  void set(SettingsDestination value);
  Subscription listen(std::function<void(SettingsDestination)> listener) { return listeners_.add(std::move(listener)); }

 private:
  SettingsDestination value_;
  ListenerList<SettingsDestination> listeners_;
};

// Holds the destination notifier around the dialog's page stack.
class SettingsDestinationScope : public Gtk::Box {
 public:
  SettingsDestinationScope(std::shared_ptr<SettingsDestinationNotifier> notifier, Gtk::Widget& session);

  SettingsDestinationNotifier& notifier() { return *notifier_; }
  // The notifier of the dialog widget stands in; a LogicError outside one.
  static SettingsDestinationNotifier& notifierOf(Gtk::Widget& widget);

 private:
  std::shared_ptr<SettingsDestinationNotifier> notifier_;
};

// One entry of the rail: an icon and the label, the selected one filled. A
// toggle that is on for the page shown, so that assistive tools tell which
// page that is; a press asks for the page and leaves the toggle as the
// rail sets it.
class SettingsRailTile : public Gtk::ToggleButton {
 public:
  SettingsRailTile(SettingsDestination destination, std::function<void()> onTap);

  void setLabel(const std::string& label) { label_.set_text(label); }
  void setSelected(bool selected);

 private:
  void showSelected();

  bool selected_ = false;
  bool syncing_ = false;
  Gtk::Box content_;
  Gtk::Image icon_;
  Gtk::Label label_;
  WidgetLifetime lifetime_;
};

class SettingsRail : public Gtk::ScrolledWindow {
 public:
  SettingsRail(SettingsDestination current, std::function<void(SettingsDestination)> onSelect);

  void setCurrent(SettingsDestination current);
  void relabel(const AppLocalizations& l10n);

 private:
  Gtk::Box column_;
  std::array<SettingsRailTile*, kSettingsDestinations.size()> tiles_{};
};

// The page of the current destination; the page before goes with all it
// held.
class SettingsPane : public Gtk::Box {
 public:
  SettingsPane(lumenar::Container& container, const SettingsPages& pages, DesktopManagementSessionState& session);

  void show(SettingsDestination destination);
  Gtk::Widget* page() const { return page_; }

 private:
  Gtk::Widget& makePage(SettingsDestination destination);

  lumenar::Container& container_;
  const SettingsPages& pages_;
  DesktopManagementSessionState& session_;
  Gtk::Widget* page_ = nullptr;
};

// The root page of the dialog.
class SettingsShell : public Gtk::Box {
 public:
  SettingsShell(lumenar::Container& container, std::shared_ptr<const SettingsPages> pages, DesktopManagementScope& scope,
                SettingsDestinationNotifier& destination);

  // Opens the dialog in the window of anchor; completes once it has closed
  // and its destination holder has gone.
  static Completion<void> show(Gtk::Widget& anchor, lumenar::Container& container, SettingsPages pages,
                               SettingsDestination destination = SettingsDestination::general);

 private:
  void relabel();
  void followHeight(const BoxConstraints& constraints);

  lumenar::Container& container_;
  std::shared_ptr<const SettingsPages> pages_;
  SettingsDestinationNotifier& destination_;
  DesktopDialogHeader header_;
  Gtk::Box body_;
  SettingsRail rail_;
  Gtk::Separator divider_;
  SettingsPane pane_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
