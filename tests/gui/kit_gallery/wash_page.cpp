// The colour wash at the three veils its users give it: the workspace's
// 0.85, the tracker list's 0.5 and the new-tab picker's none. The page
// freezes the washes while the window is being resized, by the window
// frame's rule (from the first resize until 150 ms after the last). A line
// under the washes says how the workspace's wash was drawn last, how often
// from its picture, and the size of that picture: the picture is stretched
// while the window is resized, so that nothing else on the screen tells.

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "core/widgets/colour_wash.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

constexpr unsigned kFreezeMilliseconds = 150;

std::string sizeText(const Size& size) {
  return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// Keeps caption telling what the wash drew, after each draw. The caption is
// set once the draw is over: a draw is no time to change another widget.
void showDraws(CategoricalWashBackground& wash, Gtk::Label& caption) {
  struct Seen {
    int fromPicture = 0;
    std::string picture = "none";
  };
  auto seen = std::make_shared<Seen>();
  wash.signal_draw().connect_notify(
      [&wash, &caption, seen](const Cairo::RefPtr<Cairo::Context>&) {
        const auto draw = wash.lastDraw();
        if (draw == CategoricalWashCapture::Draw::picture) ++seen->fromPicture;
        const auto& picture = wash.capture().picture();
        if (picture) seen->picture = sizeText(picture->size);
        if (draw == CategoricalWashCapture::Draw::nothing) return;
        const std::string text = std::string("Last drawn ") +
                                 (draw == CategoricalWashCapture::Draw::picture ? "from its picture" : "live") +
                                 "; drawn from its picture " + std::to_string(seen->fromPicture) +
                                 " times; its picture " + seen->picture;
        Glib::signal_idle().connect_once([&caption, text] {
          if (caption.get_text() != text) caption.set_text(text);
        });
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
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*freeze, Gtk::PACK_EXPAND_WIDGET);
  auto* caption = Gtk::make_managed<Gtk::Label>("Not drawn yet");
  caption->set_name("wash-caption");
  caption->set_xalign(0);
  caption->set_margin_start(12);
  caption->set_margin_top(4);
  caption->set_margin_bottom(4);
  page->pack_start(*caption, Gtk::PACK_SHRINK);
  showDraws(workspace, *caption);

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
  return *page;
}

const GalleryPage kWash("wash", makeWashPage);

}  // namespace
}  // namespace lumenar::gallery
