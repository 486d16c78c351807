#pragma once

// The text of one chapter in one selectable view: the title, then every
// block as its own paragraph (its space above and below, its indent, its
// centred heading), raised verse numbers, character styles and note markers
// inside the text. One view for the whole chapter, so a selection may run
// across paragraphs and copying leaves the markers out. The flashed verse
// is lit by one tag over it whose colour follows the fade, without the text
// being set again.

#include <gtkmm/texttag.h>

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/widgets/model/rich_text.h"
#include "core/widgets/rich_text_view.h"
#include "features/reader/models/reader_chapter_content.h"

namespace lumenar {

// The runs of a chapter (the title, each block's heading and text, "\n"
// between paragraphs) and where the flashed verse stands in their text.
struct ChapterTextRuns {
  std::vector<RichTextRun> runs{};
  // Places are character offsets into the view's buffer (a note marker
  // takes one character there).
  struct Paragraph {
    // From the paragraph's first character to the end of its last line (the
    // "\n" after it excluded).
    int start = 0;
    int end = 0;
    int spaceAbove = 0;
    int spaceBelow = 0;
    int indent = 0;
    bool centred = false;
  };
  std::vector<Paragraph> paragraphs{};
  std::optional<int> flashStart{};
  std::optional<int> flashEnd{};
};

ChapterTextRuns chapterTextRuns(const ReaderChapterContent& content);

class ReaderChapterText : public RichTextView {
 public:
  ReaderChapterText();

  // Sets the whole text; the flash tag starts unlit.
  void showContent(const ReaderChapterContent& content);
  // The primary colour at this alpha over the flashed verse; none unlights.
  void setFlashAlpha(std::optional<double> alpha);
  // The flashed verse's top and bottom in the view's own coordinates (those
  // of its scroll offset, the top margin included); none without a flashed
  // verse in the text. Only lines already laid out have their height: the
  // view lays out the rest in idle steps after a frame.
  std::optional<std::pair<double, double>> flashSpan();
  // The space left and right of the text column (centring it), to which
  // the flow's indents are added.
  void setSideMargin(int margin);

 protected:
  void on_style_updated() override;

 private:
  enum class ParagraphProperty { above, below, indent, centred };
  Glib::RefPtr<Gtk::TextTag> paragraphTag(ParagraphProperty property, int value);
  void applyFlashColour();

  std::optional<int> flashStart_;
  std::optional<int> flashEnd_;
  std::optional<double> flashAlpha_;
  Glib::RefPtr<Gtk::TextTag> flashTag_;
  std::map<std::pair<ParagraphProperty, int>, Glib::RefPtr<Gtk::TextTag>> paragraphTags_;
};

}  // namespace lumenar
