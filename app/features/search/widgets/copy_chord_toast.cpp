/*
 * Builds toast cards as managed widgets and keeps one of them at a time on the window's layer
 * stack. A factory returns a card without a parent; show() hands it to the stack and may arm a
 * timer, and dismiss() undoes both. What ties them together is entry_: it is set while a toast is
 * up, and a destroy callback clears it when the card is destroyed by another route, so that
 * dismiss() never touches a dead widget.
 */
#include "features/search/widgets/copy_chord_toast.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include <utility>

#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

constexpr int kToastBottomGap = 24;

// Pango markup takes sizes in 1/1024 of a point, so a size of 11 is written as 11264. The text is
// escaped because a bare & or < in it would make the markup invalid.
Gtk::Label& toastLine(const std::string& text, int size, int weight) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span size=\"" + std::to_string(size * PANGO_SCALE) + "\" weight=\"" + std::to_string(weight) +
                    "\">" + Glib::Markup::escape_text(text) + "</span>");
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_margin_start(16);
  label->set_margin_end(16);
  return *label;
}

}  // namespace

CopyChordFloatingCard::CopyChordFloatingCard() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  set_app_paintable(true);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_margin_bottom(kToastBottomGap);
}

// Runs again when the style changes, so the lines follow a theme switch.
void CopyChordFloatingCard::on_style_updated() {
  Gtk::Box::on_style_updated();
  const Color ink = themeColorSchemeOf(*this).onInverseSurface;
  const Gdk::RGBA rgba(Glib::ustring::compose("rgba(%1,%2,%3,1)", ink.red(), ink.green(), ink.blue()));
  for (Gtk::Widget* child : get_children()) child->override_color(rgba);
}

bool CopyChordFloatingCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  const Gtk::Allocation box = get_allocation();
  // The shadow goes first, two pixels lower than the card. Both shapes are two pixels shorter than
  // the box to fit in it: at height 50 the shadow covers 2 to 50 and the card 0 to 48.
  setCairoSource(cr, scheme.shadow, 0.18);
  roundedRectanglePath(cr, 0, 2, box.get_width(), box.get_height() - 2, 12);
  cr->fill();
  setCairoSource(cr, scheme.inverseSurface, 0.92);
  roundedRectanglePath(cr, 0, 0, box.get_width(), box.get_height() - 2, 12);
  cr->fill();
  return Gtk::Box::on_draw(cr);
}

Gtk::Widget& makeCopyChordPendingToast(const std::string& firstLine, const std::string& optionsLine) {
  auto* card = Gtk::make_managed<CopyChordFloatingCard>();
  card->set_name("copy-chord-pending-toast");
  Gtk::Label& first = toastLine(firstLine, 11, 700);
  first.set_margin_top(10);
  Gtk::Label& options = toastLine(optionsLine, 9, 400);
  options.set_margin_bottom(12);
  card->pack_start(first, Gtk::PACK_SHRINK);
  card->pack_start(options, Gtk::PACK_SHRINK);
  card->show_all();
  return *card;
}

Gtk::Widget& makeCopyChordSuccessToast(const std::string& text) {
  auto* card = Gtk::make_managed<CopyChordFloatingCard>();
  card->set_name("copy-chord-success-toast");
  Gtk::Label& line = toastLine(text, 10, 500);
  line.set_margin_top(10);
  line.set_margin_bottom(12);
  card->pack_start(line, Gtk::PACK_SHRINK);
  card->show_all();
  return *card;
}

CopyChordToastOverlay::~CopyChordToastOverlay() { dismiss(); }

void CopyChordToastOverlay::show(Gtk::Widget& toast, std::optional<std::chrono::milliseconds> autoDismiss) {
  // Runs before the stack is looked up, so the earlier toast goes even when the new one cannot be
  // shown.
  dismiss();
  LayerStack* stack = LayerStack::find(place_);
  if (stack == nullptr) {
    // With no stack no parent will ever own the managed card, so it is deleted here. The caller
    // must not use its reference after show().
    delete &toast;
    return;
  }
  stack->addLayer(toast, LayerOptions{.blocksShortcuts = false, .holdsFocus = false});
  entry_ = &toast;
  // A toast that goes with its window is forgotten here too.
  toast.add_destroy_notify_callback(this, [](void* self) -> void* {
    static_cast<CopyChordToastOverlay*>(self)->entry_ = nullptr;
    return nullptr;
  });
  if (autoDismiss) {
    lifetime_.put(timer_, Glib::signal_timeout().connect(
                              [this] {
                                dismiss();
                                // Makes the timeout fire once.
                                return false;
                              },
                              static_cast<unsigned>(autoDismiss->count())));
  }
}

void CopyChordToastOverlay::dismiss() {
  lifetime_.end(timer_);
  // Cleared before the removal below, so a nested call finds nothing left to remove.
  Gtk::Widget* entry = std::exchange(entry_, nullptr);
  if (entry == nullptr) return;
  // Must come before the card can be destroyed, or the callback would run during this holder's own
  // removal.
  entry->remove_destroy_notify_callback(this);
  // Looked up from the card, not from place_, to reach the stack that holds it.
  if (LayerStack* stack = LayerStack::find(*entry)) {
    stack->removeLayer(*entry);
  } else {
    delete entry;
  }
}

}  // namespace lumenar
