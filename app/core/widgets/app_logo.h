#pragma once

// The product logo: the vector drawing "assets/graphics/LumenarAppLogo.svg"
// with its accent ink replaced by a tint (the theme's seed colour), drawn
// through librsvg, scaled to fit a square of the logo's size and centred.
//
//   AppLogo logo(container, 28);
//   logo.setTint(theme.seedColor());
//
// One AppLogoArt per run reads the drawing once, on first use, and keeps the
// pictures made from it by tint, size and screen scale: a repaint, or a
// second logo that looks the same, paints a ready picture instead of
// parsing the drawing again. A drawing that is missing or cannot be read
// gives a plain rounded tile in the tint, and one line on stderr.

#include <cairomm/surface.h>
#include <gtkmm/drawingarea.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/theme/model/color.h"

namespace lumenar {

// The drawing's path under the assets folder.
inline constexpr const char* kAppLogoAsset = "assets/graphics/LumenarAppLogo.svg";

class AppLogoArt {
 public:
  // The drawing in `svgFile`, read when a picture is first asked for.
  explicit AppLogoArt(std::string svgFile);

  // The logo, size × scale pixels on a side, with that scale as its device
  // scale (so it paints `size` logical pixels wide). Never null.
  Cairo::RefPtr<Cairo::ImageSurface> picture(Color tint, int size, int scale);

 private:
  struct Picture {
    Color tint;
    int size = 0;
    int scale = 0;
    Cairo::RefPtr<Cairo::ImageSurface> surface;
  };

  const std::string& svgText();
  Cairo::RefPtr<Cairo::ImageSurface> draw(Color tint, int pixels);

  std::string file_;
  // The drawing's text once read; empty when it could not be.
  std::optional<std::string> svg_;
  // Oldest first; a few looks at most (two sizes, the current theme and the
  // one before it), so a custom accent dragged through hues keeps no pile.
  std::vector<Picture> pictures_;
};

// The run's logo drawing, from the assets folder.
extern const ComputedProvider<std::shared_ptr<AppLogoArt>> appLogoArtProvider;

// The logo as a control of the given size in logical pixels; named
// "app-logo". It starts in the logo's own ink.
class AppLogo : public Gtk::DrawingArea {
 public:
  AppLogo(Container& container, int size);

  void setTint(Color tint);
  Color tint() const { return tint_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::shared_ptr<AppLogoArt> art_;
  int size_;
  Color tint_;
};

}  // namespace lumenar
