#include "core/widgets/icon_loader_warm_up.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <system_error>

#include "core/base/background_threads.h"

namespace lumenar {

namespace {

void loadOneSvg() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
  if (!loader) return;
  static constexpr char kSvg[] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='8' height='8'/></svg>";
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
