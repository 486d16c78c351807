#pragma once

// The workspace's side of the desktop assistant: shows the command palette
// as a layer of the window's LayerStack and the keyboard shortcuts sheet as a
// kit dialog, closes them, and opens the user guide through the program's URL
// launcher. It owns the workspace's one DesktopAssist; the key hooks, the app
// menu and the palette's own commands all go through assist().
//
//   WorkspaceAssistHost host(workspace, container, screens);
//   host.assist().togglePalette();   // Ctrl+K
//
// The layers it shows, and the coach marks of the tour, are told apart from
// the workspace's other layers by name: isPassiveLayer says which layers a
// person does not close (the tour's coach marks, toasts).

#include <gtkmm/widget.h>

#include <exception>
#include <functional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/command_palette_query.h"
#include "features/app_shell/providers/desktop_assist.h"
#include "features/app_shell/screens/workspace_screens.h"

namespace lumenar {

class CommandPalette;
class LayerStack;

// A layer that stands over the workspace without covering it for the
// assistant and the tour: the tour's coach marks and toasts.
bool isPassiveLayer(const Gtk::Widget& layer);
inline constexpr const char* kPassiveLayerClass = "lumenar-passive-layer";

class WorkspaceAssistHost : public DesktopAssistHost {
 public:
  // `workspace` is the widget the layers are shown over; `screens` outlives
  // the host.
  WorkspaceAssistHost(Gtk::Widget& workspace, Container& container, const WorkspaceScreens& screens);
  ~WorkspaceAssistHost() override;

  DesktopAssist& assist() { return assist_; }
  // The palette while it is shown (not while it fades out).
  CommandPalette* palette() { return palette_; }

  bool mounted() const override;
  void present(DesktopAssistOverlay overlay, std::function<void(std::exception_ptr)> closed) override;
  void closeTopLayer() override;
  void dismissLayersAboveWorkspace() override;
  void afterNextFrame(std::function<void()> fn) override;
  void openUrl(const std::string& url, std::function<void(bool)> done) override;
  void showUserGuideFailure(const UserGuideFailureTexts& texts) override;
  AppLocalizations localizations() const override;
  std::string webSite() const override;

 private:
  void presentPalette(std::function<void(std::exception_ptr)> closed);
  void closePalette();
  // Takes a palette that is still fading out off the window at once.
  void dropLeavingPalette();
  std::vector<PaletteEntry> paletteEntries();
  LayerStack& stack();

  Gtk::Widget& workspace_;
  Container& container_;
  const WorkspaceScreens& screens_;
  DesktopAssist assist_;
  CommandPalette* palette_ = nullptr;
  std::function<void(std::exception_ptr)> paletteClosed_;
  // The closed palette while it fades out, and its removal at the end.
  CommandPalette* leaving_ = nullptr;
  Lifetime::Slot removeLeaving_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
