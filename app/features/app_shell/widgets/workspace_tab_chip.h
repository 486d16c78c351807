#pragma once

// One tab of the chrome bar's strip: the kind's icon, the label cut with an
// ellipsis, and a close button. The chip only draws and forwards the
// pointer: the strip selects, drags and opens menus. It stays the same
// widget while its tab lives; a change of label or of the active tab sets
// its text and style.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <sigc++/signal.h>

#include <string>

#include "core/widgets/widget_lifetime.h"
#include "core/workspace/workspace_tab_kind.h"

namespace lumenar {

inline constexpr int kWorkspaceTabHeight = 36;

// The icon name shown for a kind of tab.
const char* workspaceTabIconName(WorkspaceTabKind kind);

class WorkspaceTabChip : public Gtk::EventBox {
 public:
  WorkspaceTabChip(int tabId, const std::string& closeTooltip);

  int tabId() const { return tabId_; }
  void update(WorkspaceTabKind kind, const std::string& label, bool active);
  void setWidth(int width);
  // While dragged the chip is drawn raised on a card.
  void setDragged(bool dragged);

  const Gtk::Label& label() const { return label_; }
  Gtk::Label& label() { return label_; }
  Gtk::Button& closeButton() { return close_; }

  // The press, motion and release of the pointer over the chip, in root
  // coordinates (the pointer stays with the chip while a button is held).
  sigc::signal<void(const GdkEventButton&)>& signalPress() { return press_; }
  sigc::signal<void(const GdkEventMotion&)>& signalMotion() { return motion_; }
  sigc::signal<void(const GdkEventButton&)>& signalRelease() { return release_; }
  sigc::signal<void()>& signalClose() { return closeClicked_; }

 private:
  int tabId_;
  Gtk::Box row_;
  Gtk::Image icon_;
  Gtk::Label label_;
  Gtk::Button close_;
  sigc::signal<void(const GdkEventButton&)> press_;
  sigc::signal<void(const GdkEventMotion&)> motion_;
  sigc::signal<void(const GdkEventButton&)> release_;
  sigc::signal<void()> closeClicked_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
