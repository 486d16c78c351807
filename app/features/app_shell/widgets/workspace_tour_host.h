#pragma once

// Drives the first-run tour around the workspace: starts it after the first
// frame (the tour itself waits while a dialog covers the workspace, as the
// workspace screen tells through workspaceOnTopProvider), shows the coach
// marks while the tour runs, opens the settings dialog at General for the
// last step, scrolls its page to the start-up setting and puts the coach
// marks above it, and at the end takes the coach marks off, closes what the
// tour opened and, when the seen flag could not be written, says so in a
// toast.
//
//   WorkspaceTourHost tour(workspace, container, screens);

#include <gtkmm/widget.h>

#include <optional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/providers/workspace_tour_provider.h"
#include "features/app_shell/screens/workspace_screens.h"

namespace lumenar {

class LayerStack;
class TourCoachMarkLayer;

class WorkspaceTourHost {
 public:
  WorkspaceTourHost(Gtk::Widget& workspace, Container& container, const WorkspaceScreens& screens);
  WorkspaceTourHost(const WorkspaceTourHost&) = delete;
  WorkspaceTourHost& operator=(const WorkspaceTourHost&) = delete;

  // The coach marks while the tour runs.
  TourCoachMarkLayer* layer() { return layer_; }

 private:
  void onTourChanged(const WorkspaceTourState& next);
  void showLayer();
  void removeLayer();
  void openStartupSettings();
  void revealStartupSetting();
  void showToast(const std::string& text);
  LayerStack* stack();

  Gtk::Widget& workspace_;
  Container& container_;
  const WorkspaceScreens& screens_;
  std::optional<WorkspaceTourState> previous_;
  TourCoachMarkLayer* layer_ = nullptr;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
