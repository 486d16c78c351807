#pragma once

// The copy-chord toasts: a card in the inverse surface colour floating at the
// bottom centre of the window, 24 pixels above its edge, over whatever tab is
// shown. The pending toast names the first stroke of a two-stroke chord and
// the second strokes that may follow; the success toast names the profile a
// copy went through. Each owner keeps its own holder, which shows one toast
// at a time and takes it away on dismiss(), on a new show(), at the end of
// its timer or when the holder goes.

#include <gtkmm/box.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// The card around the toasts' lines.
class CopyChordFloatingCard : public Gtk::Box {
 public:
  CopyChordFloatingCard();

 protected:
  void on_style_updated() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// Two lines: the first stroke, emphasised, and the options below, smaller.
Gtk::Widget& makeCopyChordPendingToast(const std::string& firstLine, const std::string& optionsLine);
// One centred line.
Gtk::Widget& makeCopyChordSuccessToast(const std::string& text);

class CopyChordToastOverlay {
 public:
  // place: where the window's layer stack is found, at each show.
  explicit CopyChordToastOverlay(Gtk::Widget& place) : place_(place) {}
  ~CopyChordToastOverlay();
  CopyChordToastOverlay(const CopyChordToastOverlay&) = delete;
  CopyChordToastOverlay& operator=(const CopyChordToastOverlay&) = delete;

  // Takes the managed toast; the one shown before goes.
  void show(Gtk::Widget& toast, std::optional<std::chrono::milliseconds> autoDismiss = std::nullopt);
  void dismiss();
  bool shown() const { return entry_ != nullptr; }

 private:
  Gtk::Widget& place_;
  Gtk::Widget* entry_ = nullptr;
  Lifetime::Slot timer_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
