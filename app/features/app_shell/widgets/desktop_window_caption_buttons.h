#pragma once

// The window's caption buttons for the integrated header: minimize, maximize
// or restore, and close, in the order of the decoration layout, drawn in the
// theme's colours (so for its brightness). The maximize button shows restore
// while the window is maximized.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>

#include <memory>
#include <vector>

#include "core/widgets/scoped_connection.h"
#include "features/app_shell/models/gtk_decoration_layout.h"
#include "platform/window_manager_client.h"

namespace lumenar {

// Every caption button is this wide and as high as the chrome bar.
inline constexpr int kCaptionButtonWidth = 46;
inline constexpr int kCaptionButtonHeight = 40;

class CaptionButton : public Gtk::Button {
 public:
  enum class Glyph { minimize, maximize, restore, close };

  explicit CaptionButton(Glyph glyph);
  void setGlyph(Glyph glyph);
  Glyph glyph() const { return glyph_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glyph glyph_;
};

class DesktopWindowCaptionButtons : public Gtk::Box {
 public:
  DesktopWindowCaptionButtons(WindowManagerClient& windowManager, std::vector<GtkWindowControl> controls);
  ~DesktopWindowCaptionButtons() override;

  const std::vector<GtkWindowControl>& controls() const { return controls_; }

 private:
  void refreshMaximized();
  void setMaximized(bool maximized);

  WindowManagerClient& windowManager_;
  std::vector<GtkWindowControl> controls_;
  std::vector<CaptionButton*> maximizeButtons_;
  bool maximized_ = false;
  int listenerId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<ScopedConnection> clicks_;
};

}  // namespace lumenar
