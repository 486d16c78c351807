#pragma once

// A short chapter for the rich-text and note tests: three verses with notes
// a (a footnote with its origin), b (a cross reference whose text runs
// long) and c, in a scrolling rich-text view under a layer stack, in the
// application's light theme.

#include <gtest/gtest.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <string>
#include <vector>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/model/note_markers.h"
#include "core/widgets/rich_text_view.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

inline PlacedNote fixtureNote(std::int64_t index, std::string label, std::vector<NoteDisplayRun> runs) {
  PlacedNote note;
  note.index = index;
  note.label = std::move(label);
  note.runs = std::move(runs);
  return note;
}

inline std::u16string fixtureSentinel(int index) {
  return std::u16string(1, static_cast<char16_t>(kNoteSentinelBase + index));
}

inline std::vector<PlacedNote> fixtureNotes() {
  std::u16string longText;
  for (int i = 0; i < 40; ++i) longText += u"A long cross reference that goes on and on. ";
  return {
      fixtureNote(0, "a", {{u"1:1", {"origin"}, false}, {u"Or: at the first.", {"body"}, false}}),
      fixtureNote(1, "b", {{u"1:2", {"origin"}, false}, {longText, {"body"}, false}}),
      fixtureNote(2, "c", {{u"Plain note.", {"body"}, false}}),
  };
}

// "In the beginning" + a, "was the Word." + b, an emoji, "God" + c.
inline std::u16string fixtureText() {
  return u"In the beginning" + fixtureSentinel(0) + u" was the Word." + fixtureSentinel(1) +
         u" \U0001F31F And the Word was God" + fixtureSentinel(2) + u".";
}
inline const std::u16string kFixturePlainText = u"In the beginning was the Word. \U0001F31F And the Word was God.";

class KitTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    theme_ = std::make_unique<AppThemeStylesheet>();
    theme_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  }

  // The chapter's view, with `after` appended to its text, in a scrolled
  // window of the given height, under a stack; the window is shown.
  RichTextView& showChapter(int width = 1000, int height = 700, int scrollHeight = 200,
                            const std::u16string& after = u"") {
    view_ = Gtk::make_managed<RichTextView>();
    view_->set_name("chapter-text");
    RichTextStyle body;
    body.fontFamilies = kScriptureFontFamilies;
    body.fontSize = 19;
    view_->setBaseStyle(body);
    view_->setRuns(spansWithNoteMarkers(fixtureText() + after, fixtureNotes(), {}, 19));
    scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll_->set_name("chapter-scroll");
    scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
    scroll_->set_size_request(-1, scrollHeight);
    scroll_->set_valign(Gtk::ALIGN_START);
    scroll_->add(*view_);
    stack_ = Gtk::make_managed<LayerStack>(*scroll_);
    window_ = std::make_unique<TestWindow>(*stack_, width, height);
    window_->show();
    return *view_;
  }

  RaisedNoteMarkerSpan& marker(const std::string& label) {
    for (RaisedNoteMarkerSpan* m : view_->markers()) {
      if (m->label() == label) return *m;
    }
    throw MissingWidget("no marker " + label);
  }

  std::unique_ptr<AppThemeStylesheet> theme_;
  RichTextView* view_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  LayerStack* stack_ = nullptr;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace lumenar::testing
