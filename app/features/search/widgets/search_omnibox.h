#pragma once

// The query bar at the top of a search tab: the previous/next search
// buttons, the query field with its run button, the slots of the edition
// selector with its information button and of the Copy button, and under
// them the options row. It keeps no search state: the tab's session owns
// the text, the options and the history, and the bar reports what the user
// does. The field shares its row with the edition selector from 542 pixels
// of width right of the history buttons; below that they are stacked.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <functional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/models/search_tab_view_model.h"
#include "features/search/providers/search_tab_session.h"
#include "features/reader/widgets/edition_info_button.h"
#include "features/reader/widgets/edition_selector.h"
#include "features/search/widgets/search_options_editor.h"

namespace lumenar {

struct SearchOmniboxCallbacks {
  // Enter in the field, the run button, and Primary+Enter (no flags).
  std::function<void(SearchRunFlags)> run;
  // Arrow Down in the field.
  std::function<void()> focusResults;
  // The edition selector's manage entry, with the selector as anchor.
  std::function<void(Gtk::Widget&)> manageEditions;
};

class SearchOmnibox : public Gtk::Box {
 public:
  SearchOmnibox(lumenar::Container& container, SearchTabSession& session, SearchOmniboxCallbacks callbacks);

  // The session's state or a watched cell changed.
  void update();
  // The field shows the text with a collapsed caret at its end; the edit is
  // not reported back.
  void setQueryText(const std::u16string& text);
  void focusQueryCaretAtEnd();

  Gtk::Entry& queryField() { return query_; }
  Gtk::Button& runButton() { return run_; }
  Gtk::Button& backButton() { return back_; }
  Gtk::Button& forwardButton() { return forward_; }
  SearchOptionsEditor& optionsEditor() { return options_; }
  // Where the edition selector and its information button go.
  Gtk::Box& editionSlot() { return editionSlot_; }
  BibleEditionSelector& editionSelector() { return selector_; }
  // Where the Copy button goes.
  Gtk::Box& copySlot() { return copySlot_; }
  const SearchOmniboxModel& model() const { return model_; }

 private:
  bool queryKeyPressed(GdkEventKey* event);
  void queryChanged();
  // Pasted or typed text with control characters goes in with spaces.
  void queryTextInserted(const Glib::ustring& text, int* position);
  void placeToolbar(bool sideBySide);
  std::vector<BibleBook> scopeBooks() const;
  SelectableBookUids presentBooks();

  lumenar::Container& container_;
  SearchTabSession& session_;
  SearchOmniboxCallbacks callbacks_;
  SearchOmniboxModel model_;
  std::optional<bool> placedSideBySide_;
  bool settingText_ = false;
  const OrmaxBible* presentFor_ = nullptr;
  std::vector<std::int64_t> present_;
  Gtk::Box history_;
  Gtk::Button back_;
  Gtk::Button forward_;
  Gtk::Box column_;
  Gtk::Grid toolbar_;
  Gtk::Box field_;
  Gtk::Entry query_;
  Gtk::Button run_;
  Gtk::Stack runFace_;
  Gtk::Image runIcon_;
  Gtk::Spinner spinner_;
  Gtk::Box editionSlot_;
  BibleEditionSelector selector_;
  BibleEditionInfoButton infoButton_;
  Gtk::Box copySlot_;
  SearchOptionsEditor options_;
  Lifetime::Slot pendingPlacement_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
