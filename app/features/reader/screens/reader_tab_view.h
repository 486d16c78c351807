#pragma once

// The body of a reader tab: the toolbar across the top and, below it, the
// tab's chapter, or a progress indicator while the catalog loads, or a
// message saying why there is no chapter. Every navigation stores the tab's
// new location and renames the workspace tab after it ("Genesis 1").

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <functional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/widgets/reader_chapter_pane.h"
#include "features/reader/widgets/reader_omnibox.h"

namespace lumenar {

class ReaderTabView : public Gtk::Box {
 public:
  // `manageEditions` opens the settings dialog on its modules page, in the
  // window of the widget it is given.
  ReaderTabView(lumenar::Container& container, int tabId, std::function<void(Gtk::Widget&)> manageEditions);

  ReaderOmnibox& omnibox() { return omnibox_; }
  ReaderChapterPane& pane() { return pane_; }

 private:
  void update();

  lumenar::Container& container_;
  int tabId_;
  std::function<void(Gtk::Widget&)> manageEditions_;
  ReaderOmnibox omnibox_;
  Gtk::Stack body_;
  Gtk::Spinner spinner_;
  Gtk::Label message_;
  ReaderChapterPane pane_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
