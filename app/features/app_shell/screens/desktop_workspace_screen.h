#pragma once

// The page of the route "/": the whole content of the main window, inside
// the resize frame (whose edges are on with the integrated header): the
// chrome bar at the top, the two banners under it, and the tab area, which
// keeps one body per open tab in a stack and shows the active tab's. It also
// keeps the native window title in step and runs the workspace's key hooks.
//
// Built once: a change of the title-bar choice or of the decoration layout
// only shows, hides or refills parts, and a tab's body lives as long as the
// tab (a pending tab's picker gives way to the body of the chosen kind).
// Switching tabs only changes which body is shown.
//
// What others attach:
// - key handlers and overlays: the window's LayerStack (layerStack()), its
//   keys() and layers, as everywhere in the window;
// - nothing else: the screen holds the workspace's one desktop assistant
//   (the palette, the shortcuts sheet and the user guide, from the keys, the
//   app menu and the palette) and the first-run tour's host.

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include <functional>
#include <map>
#include <memory>

#include "core/state/container.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/widget_lifetime.h"
#include "core/workspace/workspace_tabs_state.h"
#include "features/app_shell/models/app_chrome_menu.h"
#include "features/app_shell/models/workspace_key_hooks.h"
#include "features/app_shell/providers/desktop_assist.h"
#include "features/app_shell/screens/workspace_screens.h"
#include "features/app_shell/widgets/browser_chrome_bar.h"
#include "features/app_shell/widgets/desktop_assist_host.h"
#include "features/app_shell/widgets/desktop_window_resize_frame.h"
#include "features/app_shell/widgets/desktop_window_title.h"
#include "features/app_shell/widgets/workspace_banners.h"
#include "features/app_shell/widgets/workspace_tour_host.h"

namespace lumenar {

class DesktopWorkspaceScreen : public Gtk::Box {
 public:
  DesktopWorkspaceScreen(lumenar::Container& container, WorkspaceScreens screens);

  BrowserChromeBar& chromeBar() { return *chromeBar_; }
  DesktopWindowResizeFrame& resizeFrame() { return *resizeFrame_; }
  // One body per tab, the active one shown; each named by its kind and tab
  // id ("search-3").
  Gtk::Stack& tabArea() { return *tabArea_; }
  // The body of an open tab, or null.
  Gtk::Widget* bodyOf(int tabId) const;
  // The screens other features serve.
  const WorkspaceScreens& screens() const { return screens_; }

  // The window's layer stack, once the screen stands in one.
  LayerStack* layerStack() const { return stack_; }
  // The palette, the shortcuts sheet and the user guide.
  DesktopAssist& assist() { return assistHost_->assist(); }
  WorkspaceAssistHost& assistHost() { return *assistHost_; }
  // What "Quit" does: by default the process ends at once with status 0.
  void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

  // Carries out an entry of the app menu (what choosing it does).
  void runMenuAction(AppChromeMenuAction action);
  // Carries out what the key hooks decided.
  void runKeyCommand(WorkspaceKeyCommand command);

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  struct Body {
    WorkspaceTabKind kind;
    Gtk::Widget* widget;
  };

  void syncTabs(const WorkspaceTabsState& tabs);
  Gtk::Widget* makeBody(const WorkspaceTab& tab);
  void updateTitle();
  void attachToStack(LayerStack& stack);
  bool onKey(const KeyStroke& stroke);
  void updateOnTop();

  lumenar::Container& container_;
  WorkspaceScreens screens_;
  DesktopWindowTitle title_;
  BrowserChromeBar* chromeBar_;
  DataRootSessionBanner* sessionBanner_;
  BibleCatalogLoadIssuesBanner* catalogBanner_;
  Gtk::Stack* tabArea_;
  DesktopWindowResizeFrame* resizeFrame_;
  std::map<int, Body> bodies_;
  LayerStack* stack_ = nullptr;
  std::function<void()> quit_;
  std::unique_ptr<WorkspaceAssistHost> assistHost_;
  std::unique_ptr<WorkspaceTourHost> tourHost_;
  Lifetime::Slot releaseMemory_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
