#pragma once

// An invisible 8-pixel frame around the window content that resizes the
// window when dragged, for the integrated header, which has no frame of the
// desktop's. It steps aside while the window is maximized.

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include <array>
#include <memory>

#include "core/widgets/scoped_connection.h"
#include "platform/window_manager_client.h"

namespace lumenar {

inline constexpr int kResizeEdgeWidth = 8;

class DesktopWindowResizeFrame : public Gtk::Overlay {
 public:
  // child is managed; the frame takes it.
  DesktopWindowResizeFrame(WindowManagerClient& windowManager, Gtk::Widget& child);
  ~DesktopWindowResizeFrame() override;

 private:
  class Edge : public Gtk::EventBox {
   public:
    Edge(WindowManagerClient& windowManager, WindowEdge edge);

   protected:
    void on_realize() override;
    bool on_button_press_event(GdkEventButton* event) override;

   private:
    WindowManagerClient& windowManager_;
    WindowEdge edge_;
  };

  void setEdgesShown(bool shown);

  WindowManagerClient& windowManager_;
  std::array<Edge*, 8> edges_{};
  int listenerId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumenar
