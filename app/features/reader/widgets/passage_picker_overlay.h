#pragma once

// The floating panel of a reader tab's passage field: the books of the
// tab's canon (side by side by testament when it knows several) and the
// present chapters of the selected book. Choosing a book only moves the
// selection; choosing a chapter picks it. A layer of the window: a click
// outside the panel or Escape closes it.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>

#include <functional>
#include <memory>

#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/models/passage_picker_model.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class PassagePickerOverlay : public Gtk::EventBox {
 public:
  // Opens it in the layer stack above `field`, placed against the field's
  // box; none when the field is not laid out.
  static PassagePickerOverlay* show(Gtk::Widget& field, std::shared_ptr<const ReadableCanon> canon,
                                    const ReaderLocation& location, const AppLocalizations& l10n,
                                    std::function<void(const ReaderLocation&)> onPick, std::function<void()> onClose);

  PassagePickerOverlay(std::shared_ptr<const ReadableCanon> canon, const ReaderLocation& location,
                       const AppLocalizations& l10n, double fieldX, double fieldY, double fieldHeight,
                       std::function<void(const ReaderLocation&)> onPick, std::function<void()> onClose);

  // Closes it (the layer goes), without calling onClose.
  void close();

  Gtk::Widget& panel() { return panel_; }
  const PassagePickerPlacement& placement() const { return placement_; }

 protected:
  bool on_button_press_event(GdkEventButton* event) override;

 private:
  class Panel : public Gtk::Box {
   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  };

  void place();
  void fill();
  Gtk::Widget& column(const std::string& title, int width, bool leftBorder, Gtk::Container& list);
  Gtk::Widget& item(const PassagePickerItem& item, const std::string& name, std::function<void()> onTap);

  std::shared_ptr<const ReadableCanon> canon_;
  AppLocalizations l10n_;
  double fieldX_;
  double fieldY_;
  double fieldHeight_;
  std::function<void(const ReaderLocation&)> onPick_;
  std::function<void()> onClose_;
  PassagePickerSelection selection_;
  PassagePickerPlacement placement_;
  int placedForHeight_ = -1;
  Gtk::Fixed fixed_;
  Panel panel_;
  Lifetime::Slot replace_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
