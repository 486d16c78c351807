#pragma once

// What an edition says about itself, as a compact dialog: its title, long
// title, author and publisher, web address, copyright with a button that
// copies the publication notice, and its usage conditions and pages behind
// page buttons. Shown on the usage conditions, its footer is the usage
// notice: "Don't show the usage conditions again for this Bible" and "Got
// it", which stores the box's state (nothing is stored otherwise).
//
// At most one information dialog is registered as open (the last one to
// have drawn its first frame), so that whoever changes the edition in view
// can close the dialog of another edition with dismissUnless.

#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "core/bible_catalog/bible_meta.h"
#include "core/state/container.h"

namespace lumenar {

struct BibleEditionInfoDialog {
  BibleEditionInfoDialog() = delete;

  // Opens the dialog in the window of `place`; `closed` runs when it closes,
  // however it closed.
  static void show(Gtk::Widget& place, lumenar::Container& container, const BibleMeta& meta,
                   std::function<void()> closed = {});

  // Closes the registered dialog when its edition differs from `editionKey`
  // ("" closes any).
  static void dismissUnless(const std::string& editionKey);
};

// Opens the dialog of `meta` (closing another edition's first) when its
// usage notice is pending; does not wait for it. Nothing without a meta.
void showEditionUsageNoticeIfPending(lumenar::Container& container, Gtk::Widget& place, const BibleMeta* meta);

}  // namespace lumenar
