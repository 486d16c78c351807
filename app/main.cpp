// The entry points of the application library, the symbols the program looks
// up after loading libapp.so: the read ahead, called before GTK starts, the
// stop, called after the main loop has ended, and the main entry, which makes the library's half of the embedding and runs
// the first start-up attempt; the program shows the window once the first
// root is drawn.

#include <gtkmm/main.h>
#include <gtkmm/overlay.h>

#include <cstdio>
#include <exception>

#include "app.h"
#include "core/base/background_threads.h"
#include "platform/glib/glib_event_loop.h"
#include "platform/lumenar_embedding.h"
#include "platform/platform_services.h"

namespace lumenar {

namespace {

int startApplication(const LumenarEmbedding& embedding) {
  // Plugins and channels are used before the first frame, so the binding
  // must be ready first.
  static const bool gtkmmReady = [] {
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  (void)gtkmmReady;

  // Kept until the process ends: the program's handlers may call into them up
  // to the last message, and the window-close save runs in the last one. The
  // static pointers keep them reachable to the end, so that they are never
  // taken for lost memory.
  static PlatformServices* services = nullptr;
  static GlibEventLoop* loop = nullptr;
  static AppStartup* startup = nullptr;
  services = new PlatformServices(embedding);
  loop = new GlibEventLoop();
  Gtk::Overlay* view = Glib::wrap(reinterpret_cast<GtkOverlay*>(embedding.view));
  startup = new AppStartup(*services, *loop, *view);
  startup->runApp(false);
  return 0;
}

}  // namespace

}  // namespace lumenar

extern "C" __attribute__((visibility("default"))) void lumenar_app_read_ahead_v1(void) {
  try {
    lumenar::readAheadBeforeStart();
  } catch (...) {
    // Reading ahead only saves time; the start-up reads everything itself.
  }
}

extern "C" __attribute__((visibility("default"))) void lumenar_app_stop_v1(void) {
  lumenar::backgroundThreads().stopAndJoin();
}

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
