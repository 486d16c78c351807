#include "features/app_shell/widgets/app_icon_hue_binder.h"

#include <glibmm/main.h>

#include <utility>

namespace lumenar {

AppIconHueBinder::AppIconHueBinder(lumenar::Container& container, std::string assetsDir, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), binding_(container, std::move(assetsDir)) {
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  // The first draw is the first frame; the apply follows once it is done.
  firstDraw_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        afterFirstFrame_ = Glib::signal_idle().connect([this] {
          binding_.firstFrameDrawn();
          return false;
        });
        firstDraw_.disconnect();
        return false;
      },
      false);
}

}  // namespace lumenar
