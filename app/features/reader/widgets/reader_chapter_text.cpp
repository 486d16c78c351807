/*
 * Builds a chapter's styled runs together with the character ranges of its paragraphs, then lays
 * both into a text view. chapterTextRuns does the first half through RunsBuilder, whose running
 * offset has to agree with the buffer's own character count. showContent then sets the runs and
 * uses the offsets to put tags for spacing, indent and centring on the paragraphs. The flash is a
 * separate tag over a stored range: setFlashAlpha and style changes only recolour it, and the text
 * stays as it is.
 */
#include "features/reader/widgets/reader_chapter_text.h"

#include <string>
#include <string_view>

#include "core/base/utf16.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/model/character_style.h"
#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

namespace {

// Characters of the buffer: UTF-16 units, each surrogate pair one.
int codePoints(std::u16string_view text) {
  int count = 0;
  // Low surrogates are skipped, so a letter followed by one surrogate pair is three units but
  // counts 2. Gtk offsets count characters this way; with plain UTF-16 lengths, each pair would
  // push the later tags one place too far.
  for (char16_t unit : text) count += (unit >= 0xDC00 && unit <= 0xDFFF) ? 0 : 1;
  return count;
}

RichTextStyle bodyStyle() {
  RichTextStyle style;
  style.fontSize = kChapterTextSize;
  style.lineHeight = kChapterLineHeight;
  style.fontFamilies = std::string(kScriptureFontFamilies);
  return style;
}

RichTextStyle titleStyle() {
  RichTextStyle style = richTextStyleOf(appTextTheme()[TextStyleRole::headlineSmall]);
  style.fontFamilies = std::string(kScriptureFontFamilies);
  style.fontWeight = 600;
  return style;
}

RichTextStyle headingStyle() {
  RichTextStyle style;
  style.italic = true;
  style.foreground = ThemeColor::of(&ColorScheme::onSurfaceVariant);
  return style;
}

RichTextStyle verseNumberStyle() {
  RichTextStyle style;
  style.fontSize = kVerseNumberSize;
  style.lineHeight = 1.0;
  style.foreground = ThemeColor::of(&ColorScheme::onSurfaceVariant);
  // The rise is worked out from the size of the body text, not from the number's own smaller size.
  style.rise = kVerseNumberLift * kChapterTextSize;
  return style;
}

RichTextStyle stylesOf(const std::vector<std::string>& names) {
  RichTextStyle style;
  // The styles are merged in the order of the list; an empty list gives a default style.
  for (const std::string& name : names) style = style.merged(ormaxCharacterStyle(name));
  return style;
}

// Appends the number, its last digit followed by the 2 pixels of space.
void appendVerseNumber(std::vector<RichTextRun>& runs, std::int64_t verse) {
  const std::string digits = std::to_string(verse);
  std::u16string text(digits.begin(), digits.end());
  // Verse 12 becomes a run "1" and a run "2", and only the second has letter spacing, which would
  // otherwise also part the digits. Verse 7 is the last run alone. to_string gives at least one
  // character, so size() - 1 cannot wrap.
  if (text.size() > 1) runs.push_back({text.substr(0, text.size() - 1), verseNumberStyle(), std::nullopt, 0});
  RichTextStyle last = verseNumberStyle();
  last.letterSpacing = kVerseNumberSpaceAfter;
  runs.push_back({text.substr(text.size() - 1), last, std::nullopt, 0});
}

// Collects runs and paragraph ranges. A paragraph is begin(), then its text or runs, then
// paragraph(). Whatever adds a run must also move at_ by the characters that run takes in the
// buffer, or the ranges and flash places after it go wrong.
class RunsBuilder {
 public:
  ChapterTextRuns result;

  void text(std::u16string text, RichTextStyle style) {
    // Counted before the text is moved away on the next line.
    at_ += codePoints(text);
    result.runs.push_back({std::move(text), std::move(style), std::nullopt, 0});
  }
  // Ends the paragraph that started at the last begin().
  void paragraph(int above, int below, int indent, bool centred) {
    result.paragraphs.push_back({start_, at_, above, below, indent, centred});
  }
  void begin() {
    // The separator is written when the next paragraph begins, so it lies outside the range before
    // it and the last paragraph has none after it. After a title of 4 characters (0 to 4), the
    // "\n" is character 4 and the next paragraph starts at 5.
    if (started_) text(u"\n", {});
    started_ = true;
    start_ = at_;
  }
  void run(const ChapterRun& run) {
    switch (run.kind) {
      case ChapterRunKind::verseNumber: {
        const std::size_t before = result.runs.size();
        appendVerseNumber(result.runs, run.verse);
        // appendVerseNumber writes to the runs directly and not through text(), so the one or two
        // runs it added are counted here.
        for (std::size_t i = before; i < result.runs.size(); ++i) {
          at_ += codePoints(result.runs[i].text);
        }
        break;
      }
      case ChapterRunKind::text:
        text(run.text, stylesOf(run.styles));
        break;
      case ChapterRunKind::noteMarker:
        result.runs.push_back({u"", {}, run.note, kChapterTextSize});
        // The marker's run has no text to count, but it stands for one character in the buffer.
        ++at_;
        break;
      case ChapterRunKind::lineBreak:
        text(u"\n", {});
        break;
      case ChapterRunKind::flashStart:
        // The flash places are recorded without adding text; should a chapter hold several, the
        // last one stays.
        result.flashStart = at_;
        break;
      case ChapterRunKind::flashEnd:
        result.flashEnd = at_;
        break;
    }
  }

 private:
  int at_ = 0;
  int start_ = 0;
  bool started_ = false;
};

}  // namespace

ChapterTextRuns chapterTextRuns(const ReaderChapterContent& content) {
  RunsBuilder builder;
  builder.begin();
  builder.text(utf8ToUtf16(content.title), titleStyle());
  builder.paragraph(0, kChapterTitleGap, 0, true);
  // Breaks without a heading add their space to what follows.
  int pending = 0;
  for (const ChapterBlock& block : content.blocks) {
    // A block without runs is only space, or a heading with space around it.
    const bool isBreak = block.runs.empty();
    if (block.heading) {
      builder.begin();
      builder.text(*block.heading, headingStyle());
      // The heading takes the waiting space and the block's space above. On a break it also takes
      // the space below, as no text follows to carry it.
      builder.paragraph(pending + block.spaceAbove, kChapterHeadingSpaceBelow + (isBreak ? block.spaceBelow : 0),
                        0, true);
      pending = 0;
      if (isBreak) continue;
      builder.begin();
      for (const ChapterRun& run : block.runs) builder.run(run);
      // No space above here: the heading has already used it.
      builder.paragraph(0, block.spaceBelow, block.indent, false);
      continue;
    }
    if (isBreak) {
      // Breaks add up: one of 4 above and 8 below, then one of 0 and 6, leave 18 waiting, and a
      // following block with 2 above gets 20. Space still waiting after the last block is dropped.
      pending += block.spaceAbove + block.spaceBelow;
      continue;
    }
    builder.begin();
    for (const ChapterRun& run : block.runs) builder.run(run);
    builder.paragraph(pending + block.spaceAbove, block.spaceBelow, block.indent, false);
    pending = 0;
  }
  // The result is a member and not a local variable, so without the move it would be copied.
  return std::move(builder.result);
}

ReaderChapterText::ReaderChapterText() {
  set_name("reader-chapter-text");
  setBaseStyle(bodyStyle());
}

void ReaderChapterText::showContent(const ReaderChapterContent& content) {
  ChapterTextRuns text = chapterTextRuns(content);
  flashStart_ = text.flashStart;
  flashEnd_ = text.flashEnd;
  setRuns(std::move(text.runs));
  for (RaisedNoteMarkerSpan* marker : markers()) marker->set_name("reader-note-marker");
  // setRuns made a new buffer, with a new tag table.
  paragraphTags_.clear();
  auto buffer = get_buffer();
  for (const ChapterTextRuns::Paragraph& paragraph : text.paragraphs) {
    const Gtk::TextIter start = buffer->get_iter_at_offset(paragraph.start);
    const Gtk::TextIter end = buffer->get_iter_at_offset(paragraph.end);
    // A verse's own line breaks stay inside the block: its space goes above
    // its first line and below its last.
    Gtk::TextIter firstEnd = start;
    // forward_to_line_end from a place already at a line's end goes on to the end of the next
    // line, so an empty line would pass its space to its neighbour. For "ab\ncd" at 10 to 15, the
    // space above covers 10 to 12 and the space below 13 to 15.
    if (!firstEnd.ends_line()) firstEnd.forward_to_line_end();
    Gtk::TextIter lastStart = end;
    lastStart.set_line_offset(0);
    Gtk::TextIter lastEnd = lastStart;
    if (!lastEnd.ends_line()) lastEnd.forward_to_line_end();
    buffer->apply_tag(paragraphTag(ParagraphProperty::above, paragraph.spaceAbove), start, firstEnd);
    buffer->apply_tag(paragraphTag(ParagraphProperty::below, paragraph.spaceBelow), lastStart, lastEnd);
    // Paragraphs without an indent get no tag and so follow the view's own margin.
    if (paragraph.indent != 0) buffer->apply_tag(paragraphTag(ParagraphProperty::indent, paragraph.indent), start, end);
    if (paragraph.centred) buffer->apply_tag(paragraphTag(ParagraphProperty::centred, 1), start, end);
  }
  // Created even when the chapter has no flashed verse, and anew for each text, because a tag
  // belongs to the table of one buffer.
  flashTag_ = buffer->create_tag("reader-flash");
  if (flashStart_ && flashEnd_) {
    buffer->apply_tag(flashTag_, buffer->get_iter_at_offset(*flashStart_), buffer->get_iter_at_offset(*flashEnd_));
  }
  applyFlashColour();
}

// Returns one shared tag for each property and value, creating it on first use, so paragraphs with
// equal spacing share it.
Glib::RefPtr<Gtk::TextTag> ReaderChapterText::paragraphTag(ParagraphProperty property, int value) {
  const auto key = std::make_pair(property, value);
  if (auto found = paragraphTags_.find(key); found != paragraphTags_.end()) return found->second;
  auto tag = get_buffer()->create_tag();
  // The view spreads the body's line height above and below each line; a
  // paragraph's own space comes on top of that.
  switch (property) {
    case ParagraphProperty::above:
      tag->property_pixels_above_lines() = get_pixels_above_lines() + value;
      break;
    case ParagraphProperty::below:
      tag->property_pixels_below_lines() = get_pixels_below_lines() + value;
      break;
    case ParagraphProperty::indent:
      tag->property_left_margin() = get_left_margin() + value;
      tag->property_left_margin_set() = true;
      break;
    case ParagraphProperty::centred:
      tag->property_justification() = Gtk::JUSTIFY_CENTER;
      break;
  }
  paragraphTags_.emplace(key, tag);
  return tag;
}

void ReaderChapterText::setSideMargin(int margin) {
  if (margin == get_left_margin() && margin == get_right_margin()) return;
  set_left_margin(margin);
  set_right_margin(margin);
  // An indent tag replaces the view's left margin instead of adding to it, so it holds the sum and
  // has to be rewritten: margin 40 and indent 16 make 56.
  for (auto& [key, tag] : paragraphTags_) {
    if (key.first == ParagraphProperty::indent) tag->property_left_margin() = margin + key.second;
  }
}

void ReaderChapterText::setFlashAlpha(std::optional<double> alpha) {
  flashAlpha_ = alpha;
  applyFlashColour();
}

void ReaderChapterText::applyFlashColour() {
  // There is no tag until the first showContent, though a style update can come earlier.
  if (!flashTag_) return;
  if (!flashAlpha_ || *flashAlpha_ <= 0) {
    flashTag_->property_background_set() = false;
    return;
  }
  const Color primary = themeColorSchemeOf(*this).primary;
  Gdk::RGBA colour;
  colour.set_rgba(primary.red() / 255.0, primary.green() / 255.0, primary.blue() / 255.0, *flashAlpha_);
  // Setting a colour also turns background_set on again after an unlit state.
  flashTag_->property_background_rgba() = colour;
}

std::optional<std::pair<double, double>> ReaderChapterText::flashSpan() {
  if (!flashStart_ || !flashEnd_) return std::nullopt;
  Gdk::Rectangle start;
  Gdk::Rectangle end;
  get_iter_location(get_buffer()->get_iter_at_offset(*flashStart_), start);
  get_iter_location(get_buffer()->get_iter_at_offset(*flashEnd_), end);
  // Buffer coordinates start below the top margin; the scroll offset counts
  // from the view's top edge.
  const int margin = get_top_margin();
  // With a top margin of 24, a start line at 100 and an end line at 160 that is 30 high, the span
  // is 124 to 214.
  return std::make_pair(double(start.get_y() + margin), double(end.get_y() + end.get_height() + margin));
}

void ReaderChapterText::on_style_updated() {
  // The tag holds a fixed colour, so a change of theme reaches it only by being set again.
  RichTextView::on_style_updated();
  applyFlashColour();
}

}  // namespace lumenar
