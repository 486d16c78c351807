#pragma once

// The two screens that stand in for the whole application when the data
// root cannot be used: an error that only reports, and the choice between
// quitting and using the standard folder for this session. Plain pages, in
// English, one column aligned to the start. The choice screen only signals
// the choice; the start-up acts on it.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <sigc++/signal.h>

#include <string>

#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/startup_failure_texts.h"

namespace lumenar {

class DesktopDataRootErrorApp : public Gtk::Box {
 public:
  explicit DesktopDataRootErrorApp(const std::string& message);
};

class DesktopDataPathChoiceApp : public Gtk::Box {
 public:
  explicit DesktopDataPathChoiceApp(const DesktopDataPathUnavailableException& failure);

  sigc::signal<void()>& signalQuit() { return quit_; }
  // The button is made insensitive first, so that the choice is taken once.
  sigc::signal<void()>& signalUseStandardFolder() { return useStandardFolder_; }

 private:
  Gtk::Button useStandardFolderButton_;
  Gtk::Button quitButton_;
  sigc::signal<void()> quit_;
  sigc::signal<void()> useStandardFolder_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
