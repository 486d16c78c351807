/*
 * Builds a message bar, lays it over the anchor's window as a layer and takes it off again. The
 * constructor starts a timeout, and both that timeout and a button release end in dismiss(), which
 * queues the removal for an idle turn.
 */
#include "features/settings/widgets/settings_snack_bar.h"

#include <glibmm/main.h>

#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"

namespace lumenar {

namespace {

constexpr unsigned kShownMilliseconds = 4000;

constexpr const char* kCss = R"css(
.lumenar-settings-snack-bar {
  background-color: @lumenar_inverse_surface;
  color: @lumenar_on_inverse_surface;
  border-radius: 4px;
  padding: 14px 16px;
}
)css";

}  // namespace

void SettingsSnackBar::show(Gtk::Widget& anchor, const std::string& text) {
  auto* bar = Gtk::make_managed<SettingsSnackBar>(text);
  LayerStack::of(anchor).addLayer(*bar, {.blocksShortcuts = false});
  bar->show_all();
}

SettingsSnackBar::SettingsSnackBar(const std::string& text) {
  installKitStylesheet("settings-snack-bar", kCss);
  set_name("settings-snack-bar");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_margin_bottom(24);
  text_.set_text(text);
  text_.set_line_wrap(true);
  text_.set_max_width_chars(60);
  text_.set_name("settings-snack-bar-text");
  text_.get_style_context()->add_class("lumenar-settings-snack-bar");
  text_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  add(text_);
  lifetime_.hold(Glib::signal_timeout().connect(
      [this] {
        dismiss();
        // False ends the GLib timeout, so it fires once.
        return false;
      },
      kShownMilliseconds));
}

bool SettingsSnackBar::on_button_release_event(GdkEventButton*) {
  dismiss();
  return true;
}

void SettingsSnackBar::dismiss() {
  // Taken off on a later turn: the timer or click that asks is still running.
  Glib::signal_idle().connect_once([guard = lifetime_.guard(), this] {
    // A click and the timeout can each queue a removal before the first one has run. The guard is
    // asked before this is touched, so a callback that outlives the bar does nothing.
    if (guard.alive()) LayerStack::of(*this).removeLayer(*this);
  });
}

}  // namespace lumenar
