#pragma once

// The two screens that stand in for the whole application when the data
// root cannot be used: an error that only reports, and the choice between
// quitting and using the standard folder for this session. Plain pages, in
// English, one column aligned to the start.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <string>

#include "core/widgets/scoped_connection.h"
#include "features/app_shell/models/startup_failure_texts.h"

namespace lumenar {

class DesktopDataRootErrorApp : public Gtk::Box {
 public:
  explicit DesktopDataRootErrorApp(const std::string& message);
};

class DesktopDataPathChoiceApp : public Gtk::Box {
 public:
  DesktopDataPathChoiceApp(const DesktopDataPathUnavailableException& failure, std::function<void()> onQuit,
                           std::function<void()> onUseStandardFolder);

 private:
  Gtk::Button useStandardFolder_;
  Gtk::Button quit_;
  std::function<void()> onQuit_;
  std::function<void()> onUseStandardFolder_;
  ScopedConnection useStandardFolderClicked_;
  ScopedConnection quitClicked_;
};

}  // namespace lumenar
