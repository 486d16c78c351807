// A page with nothing of the kit on it: the gallery's own smoke test, and the
// frame every other page is shown in.

#include <gtkmm/label.h>

#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

Gtk::Widget& makeBlankPage(GalleryContext&) {
  auto* label = Gtk::make_managed<Gtk::Label>("Kit gallery");
  label->set_name("blank-page");
  return *label;
}

const GalleryPage kBlank("blank", makeBlankPage);

}  // namespace
}  // namespace lumenar::gallery
