#include "features/reader/widgets/reader_field_box.h"

#include "core/widgets/kit_style.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr double kFieldRadius = 8;
constexpr double kOutlineAlpha = 0.35;

}  // namespace

void paintReaderFieldBox(Gtk::Widget& field, const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(field);
  roundedRectanglePath(cr, 0.5, 0.5, field.get_allocated_width() - 1, field.get_allocated_height() - 1, kFieldRadius);
  setCairoSource(cr, scheme.surfaceContainerHighest);
  cr->fill_preserve();
  setCairoSource(cr, scheme.outline, field.has_focus() ? 1.0 : kOutlineAlpha);
  cr->set_line_width(1);
  cr->stroke();
}

}  // namespace lumenar
