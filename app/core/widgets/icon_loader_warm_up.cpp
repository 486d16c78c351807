#include "core/widgets/icon_loader_warm_up.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <system_error>

#include "core/base/background_threads.h"

namespace lumenar {

namespace {

constexpr char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='8' height='8'/></svg>";

void loadOneSvg() {
  // GTK opens its icon files with a loader of no named type, which asks
  // GIO for the data's type: the first such question reads the MIME
  // database (GIO guards it with a lock of its own).
  g_free(g_content_type_guess(nullptr, reinterpret_cast<const guchar*>(kSvg), sizeof kSvg - 1, nullptr));
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
  if (!loader) return;
  gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kSvg), sizeof kSvg - 1, nullptr);
  gdk_pixbuf_loader_close(loader, nullptr);
  g_object_unref(loader);
}

}  // namespace

void warmUpIconLoaderAhead() {
  try {
    backgroundThreads().start(&loadOneSvg);
  } catch (const std::system_error&) {
    // The first icons then load it themselves.
  }
}

}  // namespace lumenar
