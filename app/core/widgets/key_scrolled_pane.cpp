#include "core/widgets/key_scrolled_pane.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/adjustment.h>

namespace lumenar {

std::optional<ScrollKey> scrollKeyOf(const GdkEventKey& event) {
  const bool shift = (event.state & GDK_SHIFT_MASK) != 0;
  // With Control or Alt only Home and End keep their meaning (Control+Home:
  // the start); the other chords belong to someone else.
  const bool chord = (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
  if (chord && event.keyval != GDK_KEY_Home && event.keyval != GDK_KEY_End) return std::nullopt;
  switch (event.keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return ScrollKey::lineUp;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return ScrollKey::lineDown;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return ScrollKey::pageUp;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return ScrollKey::pageDown;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      return shift ? ScrollKey::pageUp : ScrollKey::pageDown;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return ScrollKey::start;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return ScrollKey::end;
    default:
      return std::nullopt;
  }
}

bool scrollPaneByKey(Gtk::ScrolledWindow& pane, ScrollKey key, double line) {
  auto adjustment = pane.get_vadjustment();
  const ScrollView view{adjustment->get_value(), adjustment->get_page_size(), adjustment->get_upper(), line};
  const std::optional<double> target = keyScrollTarget(key, view);
  if (!target) return false;
  adjustment->set_value(*target);
  return true;
}

void ringWhileFocused(Gtk::ScrolledWindow& pane, Gtk::Widget& holder) {
  // Over the content, round what the pane shows of it: the ring says where
  // the keys act.
  pane.signal_draw().connect(
      [&pane, &holder](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (!holder.has_focus()) return false;
        // The ring of the focused state, as the theme draws it.
        auto style = pane.get_style_context();
        style->context_save();
        style->set_state(style->get_state() | Gtk::STATE_FLAG_FOCUSED);
        gtk_render_focus(style->gobj(), cr->cobj(), 0, 0, pane.get_allocated_width(), pane.get_allocated_height());
        style->context_restore();
        return false;
      },
      true);
  // Neither draws anything else anew when the focus comes or goes.
  const auto redraw = [&pane](GdkEventFocus*) {
    pane.queue_draw();
    return false;
  };
  holder.signal_focus_in_event().connect(redraw, false);
  holder.signal_focus_out_event().connect(redraw, false);
}

void readByKeys(Gtk::ScrolledWindow& pane, const Glib::ustring& name, double line) {
  pane.set_can_focus(true);
  pane.get_accessible()->set_name(name);
  ringWhileFocused(pane, pane);
  // A key the pane does not move for (at the end already) is still its own.
  pane.signal_key_press_event().connect(
      [&pane, line](GdkEventKey* event) {
        const std::optional<ScrollKey> key = scrollKeyOf(*event);
        if (!key) return false;
        scrollPaneByKey(pane, *key, line);
        return true;
      },
      false);
}

}  // namespace lumenar
