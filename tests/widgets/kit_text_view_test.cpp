// The rich-text view: runs as tagged text, markers anchored in it and left
// out of the text, offsets found across surrogate pairs and markers, the
// theme's colours followed, marker clicks reported.

#include <gtkmm/clipboard.h>

#include "core/widgets/model/character_style.h"
#include "widgets/harness/input_events.h"
#include "widgets/kit_text_fixture.h"

namespace lumenar {
namespace {

using testing::KitTextTest;

// Takes the colour from the first tag at the offset that sets a foreground. GTK lists tags from
// lowest priority to highest, so the answer is the colour on screen as long as a single tag there
// sets one. With no such tag a default RGBA comes back.
Gdk::RGBA foregroundAt(RichTextView& view, std::size_t offset) {
  Gtk::TextIter at = view.iterAtTextOffset(offset);
  for (const auto& tag : at.get_tags()) {
    if (tag->property_foreground_set()) return tag->property_foreground_rgba();
  }
  return {};
}

// GTK keeps channels as doubles from 0 to 1. Adding 0.5 before the cast rounds to the nearest
// step, so a channel stored as 200/255 comes back as 200 even if the product lands just under it.
Color colorOf(const Gdk::RGBA& rgba) {
  return Color::fromArgb(static_cast<int>(rgba.get_alpha() * 255 + 0.5), static_cast<int>(rgba.get_red() * 255 + 0.5),
                         static_cast<int>(rgba.get_green() * 255 + 0.5), static_cast<int>(rgba.get_blue() * 255 + 0.5));
}

TEST_F(KitTextTest, MarkersStandInTheTextButAreNotPartOfIt) {
  RichTextView& view = showChapter();
  ASSERT_EQ(view.markers().size(), 3u);
  EXPECT_EQ(view.plainText(), testing::kFixturePlainText);
  // GTK's get_text skips child anchors, so the buffer's own text must match the plain text too.
  auto buffer = view.get_buffer();
  EXPECT_EQ(buffer->get_text(false), "In the beginning was the Word. \xF0\x9F\x8C\x9F And the Word was God.");
  // Each marker sits where its sentinel was: after "beginning", after
  // "Word.", after "God".
  EXPECT_TRUE(view.iterAtTextOffset(16).get_child_anchor()) << "a";
  // Text offset 30 is buffer position 31, because marker a takes a character in the buffer but
  // none in the text.
  EXPECT_TRUE(view.iterAtTextOffset(30).get_child_anchor()) << "b";
  // The emoji is two units, one buffer character: "God" ends at unit 54.
  Gtk::TextIter c = view.iterAtTextOffset(54);
  // Buffer position 55 here: 54 units, less one for the emoji's second unit, plus one each for
  // markers a and b.
  EXPECT_TRUE(c.get_child_anchor()) << "c";
  c.forward_char();
  EXPECT_EQ(c.get_char(), static_cast<gunichar>('.'));
  EXPECT_EQ(view.iterAtTextOffset(32).get_char(), 0x1F31Fu) << "inside the pair: the emoji";
  // An offset past the text is clamped to the end of the buffer.
  EXPECT_TRUE(view.iterAtTextOffset(999).is_end());
}

TEST_F(KitTextTest, CopyingTheSelectionLeavesTheMarkersOut) {
  RichTextView& view = showChapter();
  auto buffer = view.get_buffer();
  buffer->select_range(buffer->begin(), buffer->end());
  // This is the signal the copy key binding emits, so the view's own copy handling runs and not a
  // plain buffer copy.
  g_signal_emit_by_name(view.gobj(), "copy-clipboard");
  const std::string copied = Gtk::Clipboard::get()->wait_for_text();
  EXPECT_EQ(copied, "In the beginning was the Word. \xF0\x9F\x8C\x9F And the Word was God.");
  // A stretch that starts and ends next to markers.
  buffer->select_range(view.iterAtTextOffset(10), view.iterAtTextOffset(20));
  // Offsets 10 to 15 are "inning" and 16 to 19 are " was". Marker a stands between them in the
  // buffer and must not reach the clipboard.
  g_signal_emit_by_name(view.gobj(), "copy-clipboard");
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "inning was");
}

TEST_F(KitTextTest, StyledRunsTakeTheThemesColoursAndFollowItsChanges) {
  RichTextView& view = showChapter();
  view.setRuns({{u"plain ", {}, std::nullopt, 0.0},
                {u"emphasis", ormaxCharacterStyle("em"), std::nullopt, 0.0},
                {u" words", ormaxCharacterStyle("wj"), std::nullopt, 0.0}});
  const ThemeData light = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  const ThemeData dark = AppTheme::themeData(ThemeSpec{}, Brightness::dark);
  // The runs cover offsets 0–5, 6–13 and 14–19, so 7 falls inside "emphasis" and 15 inside "
  // words".
  EXPECT_EQ(colorOf(foregroundAt(view, 7)), light.colorScheme.tertiary);
  EXPECT_EQ(colorOf(foregroundAt(view, 15)), light.colorScheme.error);
  Gtk::TextIter em = view.iterAtTextOffset(7);
  bool underlined = false;
  for (const auto& tag : em.get_tags()) underlined |= tag->property_underline() == Pango::UNDERLINE_SINGLE;
  EXPECT_TRUE(underlined);

  theme_->apply(dark);
  window_->nextFrame();
  // foregroundAt asks for a new iterator on each call, so nothing here depends on an iterator
  // taken before the theme changed.
  EXPECT_EQ(colorOf(foregroundAt(view, 7)), dark.colorScheme.tertiary);
  EXPECT_EQ(colorOf(foregroundAt(view, 15)), dark.colorScheme.error);
}

TEST_F(KitTextTest, ClickingAMarkerReportsItsNote) {
  RichTextView& view = showChapter();
  std::vector<std::string> clicked;
  // Joining the label of the note with that of the marker shows that both arguments belong
  // together: a click on b must give "bb".
  view.signalNoteMarkerClicked().connect(
      [&](const PlacedNote& note, RaisedNoteMarkerSpan& marker) { clicked.push_back(note.label + marker.label()); });
  testing::Pointer pointer(*window_);
  pointer.click(marker("b"));
  pointer.click(marker("a"));
  EXPECT_EQ(clicked, (std::vector<std::string>{"bb", "aa"}));
}

// A person on the keyboard reaches each marker with Tab from the text, in
// the order they stand, and opens it with Enter or Space.
TEST_F(KitTextTest, TabReachesTheMarkersAndEnterOrSpaceOpensThem) {
  RichTextView& view = showChapter();
  std::vector<std::string> opened;
  view.signalNoteMarkerClicked().connect(
      [&](const PlacedNote& note, RaisedNoteMarkerSpan&) { opened.push_back(note.label); });
  window_->activate();
  view.grab_focus();
  testing::Keyboard keys(*window_);
  std::vector<std::string> reached;
  for (int i = 0; i < 3; ++i) {
    keys.tap(GDK_KEY_Tab);
    testing::pumpPending();
    auto* focused = dynamic_cast<RaisedNoteMarkerSpan*>(window_->window().get_focus());
    // The cast gives null when focus is on anything but a marker. The test has to stop then, as
    // the label is read next.
    ASSERT_NE(focused, nullptr) << "Tab " << i + 1 << " left the markers";
    reached.push_back(focused->label());
    // Enter opens the first and third markers, Space the second. Focus has to stay on the opened
    // marker, since the next Tab goes on from it.
    keys.tap(i % 2 == 0 ? GDK_KEY_Return : GDK_KEY_space);
    testing::pumpPending();
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(opened, reached);
}

TEST_F(KitTextTest, AMarkerIsABadgeRaisedAboveTheBaseline) {
  showChapter();
  // The height is 13 + 0.22 × 19 = 17.18, rounded up to 18 whole pixels.
  RaisedNoteMarkerSpan& a = marker("a");
  // 13 pixels of badge and 0.22 × 19 beneath it.
  EXPECT_EQ(a.get_allocated_height(), 18);
  const ThemeData light = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  const Color fill = light.colorScheme.secondaryContainer;
  const testing::Rgb corner = testing::pixelOf(a, 1, 6);
  EXPECT_TRUE(testing::near(corner, {fill.red(), fill.green(), fill.blue()}, 6)) << testing::describe(corner);
  // Row 6 is the middle of the 13-pixel badge, while row 16 lies in the strip beneath it, rows 13
  // to 17.
  const testing::Rgb below = testing::pixelOf(a, 1, 16);
  EXPECT_FALSE(testing::near(below, {fill.red(), fill.green(), fill.blue()}, 6)) << "the lift is empty";
}

}  // namespace
}  // namespace lumenar
