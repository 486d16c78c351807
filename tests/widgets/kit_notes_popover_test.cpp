// The note popover as a person meets it: opened from a marker as a layer of
// the window's stack, placed beside the marker, and closed by Escape, its
// link, a click elsewhere (which still lands), a scroll of the text, or a
// resize of the window, but not by scrolling its own content.

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/widgets/note_popover.h"
#include "widgets/harness/input_events.h"
#include "widgets/kit_text_fixture.h"

namespace lumenar {
namespace {

using testing::find;

// Sends simulated clicks, keys and scrolls to a laid-out chapter and checks where the popover's
// layer stands and what takes it away. Most tests begin with open(), which lays out the chapter
// and connects the handler that stores the new popover in popover_ and counts dismissals in
// closed_. click() then presses a marker and returns what that handler stored, so it needs open()
// first. gone() waits for the stack to empty, and inStack() puts rectangles into the stack's
// coordinates so that they can be compared.
class NotePopoverTest : public testing::KitTextTest {
 protected:
  // The chapter shown, its markers opening their popovers.
  void open(int width = 1000, int height = 700, const std::u16string& after = u"") {
    showChapter(width, height, 200, after);
    view_->signalNoteMarkerClicked().connect([this](const PlacedNote& note, RaisedNoteMarkerSpan& marker) {
      popover_ = showNotePopover(marker, note.runs, note.label, AppLocalizations(AppLocale::en));
      // The count runs over all popovers a test opens this way, so two popovers closed once each
      // give 2.
      if (popover_) popover_->signalDismissed().connect([this] { ++closed_; });
    });
  }
  NotePopover& click(const std::string& label) {
    // Cleared first, so that a press that opens nothing cannot return the popover of an earlier
    // click.
    popover_ = nullptr;
    testing::Pointer(*window_).click(marker(label));
    window_->nextFrame();
    // Throws because a fatal gtest assertion needs a function returning void, and this one returns
    // a reference.
    if (!popover_) throw testing::MissingWidget("no popover opened for " + label);
    return *popover_;
  }
  // True only once no layer is left, so it cannot serve where another popover stays open.
  bool gone() {
    return testing::pumpUntil([this] { return stack_->layers().empty(); });
  }
  Gdk::Rectangle inStack(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*stack_, 0, 0, x, y);
    return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
  }

  // Not cleared on dismissal, only by the next click().
  NotePopover* popover_ = nullptr;
  int closed_ = 0;
};

TEST_F(NotePopoverTest, OpensAsALayerUnderItsMarker) {
  open();
  NotePopover& popover = click("a");
  ASSERT_EQ(stack_->layers().size(), 1u);
  const Gdk::Rectangle anchor = inStack(marker("a"));
  const Gdk::Rectangle frame = inStack(popover.frame());
  EXPECT_TRUE(popover.placement().below);
  EXPECT_NEAR(frame.get_x(), anchor.get_x(), 1);
  // The gap is four pixels: a marker at y 100 and 20 high puts the frame at 124, give or take one.
  EXPECT_NEAR(frame.get_y(), anchor.get_y() + anchor.get_height() + 4, 1);
  EXPECT_LE(frame.get_width(), 320);
  EXPECT_LE(frame.get_height(), 240);
  EXPECT_TRUE(find(popover, "note-popover-input").is_focus()) << "it takes the keyboard";
}

TEST_F(NotePopoverTest, ShowsTheOriginColumnAndStartsTheLinkUnderTheBody) {
  open();
  NotePopover& popover = click("a");
  EXPECT_EQ(find<Gtk::Label>(popover, "note-popover-label").get_text(), "a");
  EXPECT_EQ(find<Gtk::Label>(popover, "note-popover-origin-text").get_text(), "1:1");
  EXPECT_EQ(find<Gtk::Label>(popover, "note-popover-body").get_text(), "Or: at the first.");
  const Gdk::Rectangle body = inStack(find(popover, "note-popover-body"));
  const Gdk::Rectangle link = inStack(find(popover, "note-popover-close"));
  EXPECT_EQ(link.get_x(), body.get_x());
  EXPECT_GT(link.get_y(), body.get_y());
  EXPECT_EQ(testing::findLabels(popover, "Close").size(), 1u);
}

TEST_F(NotePopoverTest, ANoteWithoutOriginOrLabelIsTheBodyAlone) {
  // Skips open(), as the popover is made by a direct call with a note written here; marker "c" is
  // only its anchor.
  showChapter();
  NotePopover* popover = showNotePopover(marker("c"), {{u"Plain.", {"body"}, false}}, "",
                                         AppLocalizations(AppLocale::fr));
  ASSERT_TRUE(popover);
  EXPECT_EQ(testing::findByName(*popover, "note-popover-origin"), nullptr);
  EXPECT_EQ(testing::findLabels(*popover, "Fermer").size(), 1u);
}

TEST_F(NotePopoverTest, ClosesOnEscapeAndOnItsLinkOnce) {
  open();
  click("a");
  testing::Keyboard(*window_).tap(GDK_KEY_Escape);
  EXPECT_TRUE(gone());
  NotePopover& second = click("a");
  testing::Pointer(*window_).click(find(second, "note-popover-close"));
  EXPECT_TRUE(gone());
  // A popover that signalled its dismissal twice would push this past 2.
  EXPECT_EQ(closed_, 2);
}

TEST_F(NotePopoverTest, AClickElsewhereClosesItAndStillLands) {
  open();
  NotePopover& popover = click("a");
  // A click inside changes nothing.
  testing::Pointer(*window_).click(find(popover, "note-popover-body"));
  // Lets a queued dismissal run first; otherwise the check could pass too early.
  testing::pumpPending();
  EXPECT_FALSE(popover.dismissed());
  // Clicking another marker closes this one and opens that one.
  click("c");
  ASSERT_TRUE(testing::pumpUntil([this] { return stack_->layers().size() == 1; }));
  // popover_ already points to the second popover, so this tells which of the two stayed.
  EXPECT_EQ(stack_->layers().front(), popover_);
  EXPECT_EQ(closed_, 1);
}

TEST_F(NotePopoverTest, ScrollingTheTextClosesItButScrollingItsOwnContentDoesNot) {
  open(1000, 700, u"\n\n\n\n\n\n\n\n\n\n\n\nThe end.");
  NotePopover& popover = click("b");
  window_->nextFrame();
  ASSERT_TRUE(testing::pumpUntil([&] { return popover.scrollHintShown(); })) << "a long note shows the hint";
  auto own = popover.scrollArea().get_vadjustment();
  // Upper minus page size is the largest offset: content 400 high in a page of 240 ends at 160.
  own->set_value(own->get_upper() - own->get_page_size());
  EXPECT_FALSE(popover.scrollHintShown()) << "scrolled to its end";
  own->set_value(own->get_upper() - own->get_page_size() - 5);
  EXPECT_TRUE(popover.scrollHintShown());
  testing::pumpPending();
  EXPECT_FALSE(popover.dismissed());

  auto text = scroll_->get_vadjustment();
  // Without ten pixels of room the move below would be clamped and might change nothing.
  ASSERT_GT(text->get_upper() - text->get_page_size(), 10) << "the chapter can scroll";
  text->set_value(text->get_value() + 10);
  EXPECT_TRUE(gone());
}

TEST_F(NotePopoverTest, ResizingTheWindowClosesIt) {
  open();
  click("a");
  window_->window().resize(900, 650);
  EXPECT_TRUE(gone());
}

TEST_F(NotePopoverTest, StaysInsideTheWindowNearItsRightEdge) {
  // A window barely wider than the text: the markers stand near its right edge.
  open(420, 700);
  NotePopover& popover = click("c");
  const Gdk::Rectangle frame = inStack(popover.frame());
  // The frame must keep 12 pixels free on both sides, so it lies between 12 and 408.
  EXPECT_LE(frame.get_x() + frame.get_width(), 420 - 12);
  EXPECT_GE(frame.get_x(), 12);
}

}  // namespace
}  // namespace lumenar
