#include "features/app_shell/widgets/app_icon_hue_binder.h"

#include <utility>

namespace lumenar {

AppIconHueBinder::AppIconHueBinder(lumenar::Container& container, std::string assetsDir, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), binding_(container, std::move(assetsDir)) {
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  // The first draw is the first frame; the apply follows once it is done.
  lifetime_.put(firstDraw_, signal_draw().connect(
                                [this](const Cairo::RefPtr<Cairo::Context>&) {
                                  lifetime_.idle([this] { binding_.firstFrameDrawn(); }, Glib::PRIORITY_DEFAULT_IDLE);
                                  lifetime_.end(firstDraw_);
                                  return false;
                                },
                                false));
}

}  // namespace lumenar
