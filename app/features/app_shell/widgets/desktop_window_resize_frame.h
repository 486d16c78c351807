#pragma once

// An invisible 8-pixel frame around the window content that resizes the
// window when dragged, for the integrated header, which has no frame of the
// desktop's. Always there around the content; its edges are on only while
// enabled (the integrated header is in use) and the window is not maximized.

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include <array>

#include "core/widgets/widget_lifetime.h"
#include "platform/window_manager_client.h"

namespace lumenar {

inline constexpr int kResizeEdgeWidth = 8;

class DesktopWindowResizeFrame : public Gtk::Overlay {
 public:
  // child is managed; the frame takes it. Enabled at first.
  DesktopWindowResizeFrame(WindowManagerClient& windowManager, Gtk::Widget& child);

  void setEnabled(bool enabled);
  bool edgesShown() const { return enabled_ && !maximized_; }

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

  void setMaximized(bool maximized);
  void showEdges();

  WindowManagerClient& windowManager_;
  std::array<Edge*, 8> edges_{};
  bool enabled_ = true;
  bool maximized_ = false;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
