// The entry point of the application library: the one symbol the program
// looks up after loading libapp.so. It takes the view and the messenger, puts
// the root widget into the view and reports the first frame, after which the
// program shows the window.

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/overlay.h>

#include <cstdio>
#include <exception>

#include "platform/lumenar_embedding.h"
#include "platform/platform_services.h"

namespace lumenar {

namespace {

int startApplication(const LumenarEmbedding& embedding) {
  static const bool gtkmmReady = [] {
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  (void)gtkmmReady;

  // Kept until the process ends: the program's handlers may call into it up
  // to the last message.
  auto* services = new PlatformServices(embedding);

  Gtk::Overlay* view = Glib::wrap(reinterpret_cast<GtkOverlay*>(embedding.view));
  auto* root = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  root->get_style_context()->add_class("background");
  auto* chromeArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  chromeArea->set_size_request(-1, 40);
  auto* workspaceArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  root->pack_start(*chromeArea, Gtk::PACK_SHRINK);
  root->pack_start(*workspaceArea, Gtk::PACK_EXPAND_WIDGET);
  view->add(*root);
  root->show_all();

  Glib::signal_idle().connect_once([services] { services->reportFirstFrame(); });
  return 0;
}

}  // namespace

}  // namespace lumenar

extern "C" __attribute__((visibility("default"))) int lumenar_app_main_v1(const LumenarEmbedding* embedding) {
  if (!embedding || embedding->structSize < sizeof(LumenarEmbedding) || !embedding->view || !embedding->messenger) {
    std::fprintf(stderr, "lumenar: the program passed no usable embedding\n");
    return 2;
  }
  try {
    return lumenar::startApplication(*embedding);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumenar: the application could not start: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lumenar: the application could not start\n");
  }
  return 1;
}
