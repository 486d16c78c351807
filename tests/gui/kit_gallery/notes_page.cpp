// Note markers, the note popover and character styles in a chapter-like
// text: footnotes and cross references as raised letters, a long note that
// scrolls, and the four character styles.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/reader/note_placement.h"
#include "core/widgets/model/character_style.h"
#include "core/widgets/model/note_markers.h"
#include "core/widgets/note_popover.h"
#include "core/widgets/rich_text_view.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

// Shared by the base style, the note markers and the rise of the verse numbers, so that the three
// stay in proportion when it changes.
constexpr double kBodySize = 19;

// One stretch of a verse: text in character styles, with at most one note
// pinned at its end.
struct Piece {
  // UTF-16, because the note's position is counted in UTF-16 units from this string's size.
  std::u16string text;
  std::vector<std::string> styles;
  std::optional<ScriptureNote> note;
};

struct GalleryVerse {
  int number;
  std::vector<Piece> pieces;
};

NoteSegment segment(std::string name, std::u16string text) { return NoteSegment{std::move(name), {}, std::move(text)}; }

// Leaves the note's first field empty, where crossReference fills it with a fixed text. The origin
// comes first in both, followed by the body.
ScriptureNote footnote(std::u16string origin, std::u16string text) {
  return ScriptureNote{std::nullopt, {segment("fr", std::move(origin)), segment("ft", std::move(text))}};
}

ScriptureNote crossReference(std::u16string origin, std::u16string targets) {
  return ScriptureNote{u"Cross references", {segment("xo", std::move(origin)), segment("xt", std::move(targets))}};
}

// The pieces of a verse are joined without added spaces, so each carries its own: " was the Word"
// starts with one. Each of the five verses has exactly one note.
std::vector<GalleryVerse> chapter() {
  const std::u16string longNote =
      u"A long note, to show how the popover scrolls: the word translated here carries the sense of "
      u"a beginning that is not in time but before it, and older readers heard in it the opening of "
      u"another book. Some manuscripts add a phrase at this place; most editions leave it out. The "
      u"rest of this note only makes it long enough to need scrolling, so that the hint at the bottom "
      u"of the popover shows until the end is reached, and the close link stays under the last line. "
      u"A second paragraph of the same note goes on in the same way: it speaks of the readings of the "
      u"oldest witnesses, of the places where they differ, and of the reasons that editors give for "
      u"the text they print, until the popover can no longer hold it all at once.";
  return {
      {1,
       {{u"In the beginning", {}, footnote(u"1:1", u"Or: At the first.")},
        {u" was the Word, and the Word was with God, and the Word was God.", {}, std::nullopt}}},
      {2, {{u"The same was in the beginning with God.", {}, crossReference(u"1:2", u"Gn 1:1; 1 Jn 1:1")}}},
      {3,
       {{u"All things were made by him; and without him was not any thing made that was made.", {},
         footnote(u"1:3", longNote)}}},
      {4,
       {{u"In him was life; and the life was the light of men. He said, ", {}, std::nullopt},
        {u"I am the light of the world", {"wj"}, crossReference(u"1:4", u"Jn 8:12; 9:5")},
        {u".", {}, std::nullopt}}},
      {5,
       {{u"And the light shineth in darkness; and the darkness ", {}, std::nullopt},
        {u"comprehended", {"em"}, std::nullopt},
        {u" it not, ", {}, std::nullopt},
        {u"for it was", {"add"}, std::nullopt},
        {u" of the ", {}, std::nullopt},
        {u"Lord", {"nd"}, footnote(u"1:5", u"The divine name.")},
        {u".", {}, std::nullopt}}},
  };
}

RichTextStyle verseNumberStyle() {
  RichTextStyle style;
  style.fontSize = 11;
  style.lineHeight = 1.0;
  // 0.42 of the body size, so 7.98 at 19, lifts the small number above the baseline.
  style.rise = 0.42 * kBodySize;
  style.foreground = ThemeColor::of(&ColorScheme::onSurfaceVariant);
  return style;
}

// The chapter's runs, its notes labelled on through the chapter.
std::vector<RichTextRun> chapterRuns(int paragraphs) {
  std::vector<RichTextRun> runs;
  // Counts the notes placed so far and is handed to placeVerseNotes, so that labels run on from
  // verse to verse and paragraph to paragraph. With all five notes placed, the second paragraph
  // starts from 5.
  std::int64_t labels = 0;
  for (int p = 0; p < paragraphs; ++p) {
    // The break goes between paragraphs, so none comes before the first.
    if (p > 0) runs.push_back(RichTextRun{u"\n", {}, std::nullopt, 0.0});
    for (const GalleryVerse& verse : chapter()) {
      // The 5 is the number of verses in chapter() and must change with it, or numbers would
      // repeat or skip. In the third paragraph p is 2, so verse 4 shows as 14.
      const int number = p * 5 + verse.number;
      runs.push_back(RichTextRun{utf8ToUtf16(std::to_string(number)) + u"\u2009", verseNumberStyle(), std::nullopt, 0.0});
      for (const Piece& piece : verse.pieces) {
        RichTextStyle style;
        // Styles are merged in the order listed, starting from an empty style. A piece without
        // names keeps the empty one.
        for (const std::string& name : piece.styles) style = style.merged(ormaxCharacterStyle(name));
        std::vector<PlacedNote> placed;
        // A copy, since the note sentinels are inserted into it below.
        std::u16string text = piece.text;
        if (piece.note) {
          // The note is anchored at the end of its piece: "Lord" has 4 units, which gives "@4".
          // The size has to be taken before the sentinel makes the text longer.
          const VerseNotes notes{{u"@" + utf8ToUtf16(std::to_string(text.size())), u""}};
          placed = placeVerseNotes(notes, text, {*piece.note}, labels);
          // Advances by the notes really placed, so a note that found no place uses up no label.
          labels += static_cast<std::int64_t>(placed.size());
          // Comes after placing, because the positions refer to the text without sentinels.
          // spansWithNoteMarkers then gets the marked text and the same placed list.
          text = insertNoteSentinels(text, placed);
        }
        for (RichTextRun& run : spansWithNoteMarkers(text, placed, style, kBodySize)) runs.push_back(std::move(run));
      }
      runs.push_back(RichTextRun{u" ", {}, std::nullopt, 0.0});
    }
  }
  return runs;
}

// The page needs no class of its own: the widgets are managed by their containers, and the one
// handler captures nothing but a copy of the strings.
Gtk::Widget& makeNotesPage(GalleryContext& context) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->set_name("notes-page");
  auto* title = Gtk::make_managed<Gtk::Label>("John 1");
  title->get_style_context()->add_class("lumenar-headline-small");
  title->set_margin_top(16);
  page->pack_start(*title, Gtk::PACK_SHRINK);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("notes-scroll");
  // No sideways scrolling, so the view's 720 pixels count towards the width the page asks for.
  // Only the height scrolls.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* view = Gtk::make_managed<RichTextView>();
  view->set_name("notes-text");
  view->set_size_request(720, -1);
  view->set_halign(Gtk::ALIGN_CENTER);
  view->set_margin_top(16);
  view->set_margin_bottom(16);
  RichTextStyle body;
  body.fontFamilies = kScriptureFontFamilies;
  body.fontSize = kBodySize;
  body.lineHeight = 1.65;
  view->setBaseStyle(body);
  // Eight paragraphs of five verses give verses 1 to 40, enough text to scroll.
  view->setRuns(chapterRuns(8));
  scroll->add(*view);
  page->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);

  const AppLocalizations l10n = context.l10n;
  // The handler runs long after this function has returned, so it captures l10n by value instead
  // of reaching back to context. The clicked marker is what the popover is attached to.
  view->signalNoteMarkerClicked().connect([l10n](const PlacedNote& note, RaisedNoteMarkerSpan& marker) {
    showNotePopover(marker, note.runs, note.label, l10n);
  });
  return *page;
}

const GalleryPage kNotes("notes", makeNotesPage);

}  // namespace
}  // namespace lumenar::gallery
