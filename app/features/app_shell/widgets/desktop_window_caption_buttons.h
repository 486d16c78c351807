#pragma once

// The window's caption buttons for the integrated header: minimize, maximize
// or restore, and close, in the order of the decoration layout, drawn in the
// theme's colours (so for its brightness). The maximize button shows restore
// while the window is maximized.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <string>
#include <vector>

#include "core/widgets/widget_lifetime.h"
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

// What each button is called (its tooltip and its accessible name), in the
// interface language.
struct CaptionButtonTexts {
  std::string minimize{};
  std::string maximize{};
  std::string restore{};
  std::string close{};
  bool operator==(const CaptionButtonTexts&) const = default;
};

class DesktopWindowCaptionButtons : public Gtk::Box {
 public:
  DesktopWindowCaptionButtons(WindowManagerClient& windowManager, std::vector<GtkWindowControl> controls);

  const std::vector<GtkWindowControl>& controls() const { return controls_; }
  // Replaces the buttons (stateless leaves) when the controls differ; the
  // box itself, and what it knows of the window, stay.
  void setControls(std::vector<GtkWindowControl> controls);
  void setTexts(CaptionButtonTexts texts);
  // In the order of the controls.
  const std::vector<CaptionButton*>& buttons() const { return buttons_; }

 private:
  CaptionButton& makeButton(GtkWindowControl control);
  void followMaximized(bool follow);
  void refreshMaximized();
  void setMaximized(bool maximized);
  void nameButton(CaptionButton& button) const;

  WindowManagerClient& windowManager_;
  std::vector<GtkWindowControl> controls_;
  std::vector<CaptionButton*> buttons_;
  CaptionButtonTexts texts_;
  bool maximized_ = false;
  // The window's maximize events, while a maximize button is shown.
  Lifetime::Slot maximizeEvents_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
