// The colour wash at the three veils its users give it: the workspace's
// 0.85, the tracker list's 0.5 and the new-tab picker's none. The page
// freezes the washes while the window is being resized, by the window
// frame's rule (from the first resize until 150 ms after the last), and
// reports what the washes draw ("wash picture", "wash live") and each
// picture taken ("captured 1100x760").

#include <glibmm/main.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <string>

#include "core/widgets/colour_wash.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

constexpr unsigned kFreezeMilliseconds = 150;

std::string sizeText(const Size& size) {
  return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// Reports a change of what the wash draws or of its picture, after each draw.
void reportDraws(CategoricalWashBackground& wash) {
  struct Seen {
    CategoricalWashCapture::Draw draw = CategoricalWashCapture::Draw::nothing;
    const void* picture = nullptr;
  };
  auto seen = std::make_shared<Seen>();
  wash.signal_draw().connect_notify(
      [&wash, seen](const Cairo::RefPtr<Cairo::Context>&) {
        const auto draw = wash.lastDraw();
        if (draw != seen->draw && draw != CategoricalWashCapture::Draw::nothing) {
          report("wash", draw == CategoricalWashCapture::Draw::picture ? "picture" : "live");
        }
        seen->draw = draw;
        const auto& picture = wash.capture().picture();
        const void* image = picture ? picture->image.get() : nullptr;
        if (image && image != seen->picture) report("captured", sizeText(picture->size));
        seen->picture = image;
      },
      true);
}

Gtk::Widget& labelled(double veil, const char* caption, const char* name) {
  auto* text = Gtk::make_managed<Gtk::Label>(caption);
  text->get_style_context()->add_class("lumenar-title-medium");
  auto* wash = Gtk::make_managed<CategoricalWashBackground>(veil, text);
  wash->set_name(name);
  wash->set_hexpand(true);
  wash->set_vexpand(true);
  return *wash;
}

Gtk::Widget& makeWashPage(GalleryContext& context) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  auto& workspace = static_cast<CategoricalWashBackground&>(labelled(0.85, "Workspace, veil 0.85", "wash-workspace"));
  grid->attach(workspace, 0, 0, 2, 1);
  grid->attach(labelled(0.5, "Tracker list, veil 0.5", "wash-tracker"), 0, 1, 1, 1);
  grid->attach(labelled(0.0, "New tab, no veil", "wash-new-tab"), 1, 1, 1, 1);
  auto* freeze = Gtk::make_managed<CategoricalWashFreeze>(*grid);
  reportDraws(workspace);

  // The window frame's rule: frozen from the first resize until 150 ms
  // after the last one.
  auto size = std::make_shared<std::pair<int, int>>(0, 0);
  auto timer = std::make_shared<sigc::connection>();
  context.window.signal_configure_event().connect(
      [freeze, size, timer](GdkEventConfigure* event) {
        const std::pair<int, int> now{event->width, event->height};
        if (size->first != 0 && now != *size) {
          freeze->setFrozen(true);
          timer->disconnect();
          *timer = Glib::signal_timeout().connect(
              [freeze] {
                freeze->setFrozen(false);
                return false;
              },
              kFreezeMilliseconds);
        }
        *size = now;
        return false;
      },
      false);
  return *freeze;
}

const GalleryPage kWash("wash", makeWashPage);

}  // namespace
}  // namespace lumenar::gallery
