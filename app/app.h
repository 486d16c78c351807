#pragma once

// The root application and the start-up that leads to it.
//
// AppStartup::runApp is one start-up attempt: find and prepare the data root,
// open the preferences, restore the window frame, then run LumenarApp inside
// the window-frame persistence, on a state container made for this run. When
// the data root cannot be used it shows one of the two start-up screens
// instead; any other failure shows the error screen with its message and is
// printed on the terminal, so that a start-up never ends without a window.

#include <gtkmm/overlay.h>

#include <memory>

#include "core/base/event_loop.h"
#include "core/state/container.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/widgets/platform_brightness.h"
#include "features/settings/repositories/data_root_errors.h"
#include "platform/platform_services.h"
#include "routing/app_router.h"

namespace lumenar {

// The window's layer stack over the route pages, with the theme (light and
// dark from the theme choice, the appearance deciding between them) and the
// toolkit's language.
class LumenarApp : public LayerStack {
 public:
  explicit LumenarApp(lumenar::Container& container);

  AppRouter& router() { return router_; }

 private:
  void applyTheme();
  void checkEditionBodiesWhenIdle();

  lumenar::Container& container_;
  AppRouter& router_;
  AppThemeStylesheet stylesheet_;
  PlatformBrightnessWatcher brightness_;
  bool bodiesCheckAsked_ = false;
  WidgetLifetime lifetime_;
};

// Starts reading what the start-up will need first (the Bible catalog, the
// first search tab's index cache) on threads of their own, from the data
// root that the start-up will choose, guessed without creating or changing
// anything, and warms the icon loader. Called before GTK starts; touches no
// GTK widget and no cell. A wrong guess costs only the read.
void readAheadBeforeStart();

class TestHooks;

class AppStartup {
 public:
  AppStartup(PlatformServices& services, EventLoop& loop, Gtk::Overlay& view);
  ~AppStartup();
  AppStartup(const AppStartup&) = delete;
  AppStartup& operator=(const AppStartup&) = delete;

  // Runs one attempt; forceStandard takes the standard folder without reading
  // the pointer file.
  void runApp(bool forceStandard);

  // The root shown now: a start-up screen or the application; none before
  // the first.
  Gtk::Widget* root() const { return root_; }

 private:
  struct PreparedRoot;

  void attempt(bool forceStandard);
  void showApp(const PreparedRoot& prepared);
  void showDataPathChoice(const DesktopDataPathUnavailableException& failure);
  void showError(const std::string& message);
  void prepareScreenTheme();
  // Replaces whatever root ran before; the program shows the window once the
  // first root is drawn.
  void showRoot(Gtk::Widget& root, std::unique_ptr<Container> container);

  PlatformServices& services_;
  EventLoop& loop_;
  Gtk::Overlay& view_;
  Gtk::Widget* root_ = nullptr;
  std::unique_ptr<Container> container_;
  // The start-up screens' own theme, while one is shown.
  std::unique_ptr<AppThemeStylesheet> screenStylesheet_;
  Lifetime::Slot nextAttempt_;
  std::unique_ptr<TestHooks> testHooks_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
