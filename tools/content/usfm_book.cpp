/*
 * Turns the USFM text of one book into a list of verses built from typed items (text, milestones,
 * styles, notes), and writes such verses out as V2 body lines. The reader walks the text once with
 * a shared position: a marker either adds to the verse being read or leaves something pending that
 * the next verse picks up when it starts. Ending a verse closes its open styles, moves notes next
 * to the word they belong to and then collapses the spaces, in that order. Markers it does not
 * know throw, while a book code it does not know gives an empty list. The formatting functions at
 * the end work from the finished items alone.
 */
#include "content/usfm_book.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "content/book_names.h"
#include "content/source_text.h"

namespace lumenar {

namespace {

// Markers whose line is metadata the documents do not carry.
constexpr std::array<std::string_view, 11> kLineMetadata = {
    "id", "ide", "h", "toc1", "toc2", "toc3", "mt2", "mt3", "cl", "rem", "usfm",
};

// Paragraph markers and the milestone each becomes ("" for none).
struct ParagraphMarker {
  std::string_view usfm;
  std::string_view milestone;
};
// Names are matched whole, so a level that is not listed, such as "q4", counts as an unknown
// marker and throws. Several markers share a milestone: "q3" is written as q2, and "li" as q1.
constexpr std::array<ParagraphMarker, 14> kParagraphMarkers = {{
    {"p", "p"}, {"m", "m"}, {"pi", "p"}, {"pi1", "p"}, {"mi", "m"}, {"nb", ""}, {"q", "q"},
    {"q1", "q1"}, {"q2", "q2"}, {"q3", "q2"}, {"li", "q1"}, {"li1", "q1"}, {"b", "b"}, {"pmo", "m"},
}};

// Heading markers and the heading each becomes.
struct HeadingMarker {
  std::string_view usfm;
  std::string_view heading;
};
// "mt" and "mt1" are headings here, while "mt2" and "mt3" are skipped as metadata, so the two
// tables must not overlap: handleMarker asks kLineMetadata first.
constexpr std::array<HeadingMarker, 10> kHeadingMarkers = {{
    {"mt", "mt"}, {"mt1", "mt1"}, {"ms", "ms"}, {"ms1", "ms"}, {"d", "d"}, {"s", "s1"},
    {"s1", "s1"}, {"s2", "s2"}, {"sp", "s2"}, {"mr", "s2"},
}};

// Kept as styles in verses and notes; in headings the markers are dropped and their text stays.
constexpr std::array<std::string_view, 4> kCharacterStyles = {"add", "em", "wj", "nd"};
// Character markers whose text stays plain.
constexpr std::array<std::string_view, 1> kPlainCharacterMarkers = {"qs"};

// These may stand in \f and \fe notes; readNote refuses them inside \x, and refuses the
// cross-reference categories inside the other two.
constexpr std::array<std::string_view, 11> kFootnoteCategories = {
    "fr", "fq", "fqa", "fk", "fl", "fw", "fp", "fv", "ft", "fdc", "fm",
};
constexpr std::array<std::string_view, 9> kCrossReferenceCategories = {
    "xo", "xop", "xk", "xq", "xt", "xta", "xot", "xnt", "xdc",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Nothing means that the name is no paragraph marker; an empty string means that it is one but
// leaves no milestone ("nb"). Callers must keep the two apart.
std::optional<std::string_view> paragraphMilestone(std::string_view marker) {
  for (const auto& entry : kParagraphMarkers) {
    if (entry.usfm == marker) return entry.milestone;
  }
  return std::nullopt;
}

std::optional<std::string_view> headingFor(std::string_view marker) {
  for (const auto& entry : kHeadingMarkers) {
    if (entry.usfm == marker) return entry.heading;
  }
  return std::nullopt;
}

struct Marker {
  std::string name;
  bool nested = false;   // written "\+name"
  bool closing = false;  // written "\name*"
  std::size_t end = 0;   // just after the marker and the one space that ends it
};

// The marker at `pos` (which holds a backslash).
Marker readMarker(std::string_view text, std::size_t pos) {
  Marker marker;
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == '+') {
    marker.nested = true;
    ++i;
  }
  const std::size_t nameStart = i;
  while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= '0' && text[i] <= '9'))) ++i;
  marker.name = std::string(text.substr(nameStart, i - nameStart));
  if (marker.name.empty()) throw std::runtime_error("a backslash without a marker name");
  // A closer takes no space with it, because a space after "\f*" is text between two words. An
  // opening marker swallows one white-space character, which may be the line feed after "\p".
  if (i < text.size() && text[i] == '*') {
    marker.closing = true;
    ++i;
  } else if (i < text.size() && isSourceSpace(text[i])) {
    ++i;
  }
  marker.end = i;
  return marker;
}

// The position of the line feed itself, which is left for the next read as white space, or the end
// of the text when the last line has none.
std::size_t lineEnd(std::string_view text, std::size_t pos) {
  const std::size_t end = text.find('\n', pos);
  return end == std::string_view::npos ? text.size() : end;
}

// Collapses the white space of the text items of a sequence as if the text
// ran on through the markers between them, drops a space before punctuation
// that follows a word directly (a note moved off the space, or a dropped
// mark, must not leave "nettles ."); trims both ends of the sequence.
template <typename Item>
void collapseItemSpaces(std::vector<Item>& items) {
  // Starting as if a space had just been written drops the white space at the start of the
  // sequence.
  bool lastWasSpace = true;
  // The text that ends with the last space written, while nothing followed it.
  std::string* spaceAtEnd = nullptr;
  for (Item& item : items) {
    if (item.kind != Item::Kind::text) continue;
    std::string out;
    for (char c : item.value) {
      if (isSourceSpace(c)) {
        if (!lastWasSpace) out += ' ';
        lastWasSpace = true;
        continue;
      }
      // The space to remove may already be in this item's output, or at the end of an earlier text
      // item with a marker or note in between. In the second case it is taken back through
      // spaceAtEnd, which stays valid because no item is added or removed during this loop.
      if (lastWasSpace && followsWordDirectly(c)) {
        if (!out.empty() && out.back() == ' ') {
          out.pop_back();
        } else if (out.empty() && spaceAtEnd) {
          spaceAtEnd->pop_back();
        }
      }
      spaceAtEnd = nullptr;
      out += c;
      lastWasSpace = false;
    }
    item.value = std::move(out);
    if (lastWasSpace && !item.value.empty()) spaceAtEnd = &item.value;
  }
  // Walks back over text items until one keeps some text, so an end space is found even when a
  // style closer or a note stands after it, or when the last text item is nothing but spaces.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->kind != Item::Kind::text) continue;
    while (!it->value.empty() && it->value.back() == ' ') it->value.pop_back();
    if (!it->value.empty()) break;
  }
  std::erase_if(items, [](const Item& item) { return item.kind == Item::Kind::text && item.value.empty(); });
}

// Whether a text begins a new word (a letter, a digit, an opening quote or
// bracket) rather than closing the one before it (punctuation, a closing
// quote, a dash) or standing apart already (a space).
bool beginsWord(std::string_view text) {
  if (text.empty() || isSourceSpace(text.front())) return false;
  // std::isalnum needs a value in the range of unsigned char; a plain char may be negative for
  // UTF-8 bytes.
  const unsigned char c = static_cast<unsigned char>(text.front());
  if (c < 0x80) return std::isalnum(c) || c == '(' || c == '[' || c == '"' || c == '\'';
  // Other text that starts outside ASCII, such as an accented letter or an opening curly quote,
  // counts as a new word.
  for (std::string_view closing : {"\u2019", "\u201D", "\u2014", "\u2013", "\u2026", "\u00BB"}) {
    if (text.starts_with(closing)) return false;
  }
  return true;
}

// A note's marker belongs right after the word it notes, so a space before a
// run of notes moves after it. The source also sometimes loses the space
// after a note's closer ("\f*that"), which would glue the words around the
// note together once the note is out of the text; such a space is put back.
// Returns how many spaces were put back.
int attachNotesToPrecedingWord(std::vector<VerseItem>& items) {
  int separated = 0;
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].kind != VerseItem::Kind::note || items[i - 1].kind != VerseItem::Kind::text) continue;
    // Notes in a row are handled as one run, from i up to next, so the space ends up after the
    // last of them.
    std::size_t next = i;
    while (next < items.size() && items[next].kind == VerseItem::Kind::note) ++next;
    std::string& before = items[i - 1].value;
    bool needSpace = false;
    // "nettles ", note, "that" becomes "nettles", note, " that". This is a move and is not
    // counted; "nettles", note, "that" gains a space and is.
    if (!before.empty() && isSourceSpace(before.back())) {
      while (!before.empty() && isSourceSpace(before.back())) before.pop_back();
      needSpace = true;
    } else if (!before.empty() && next < items.size() && items[next].kind == VerseItem::Kind::text &&
               beginsWord(items[next].value)) {
      needSpace = true;
      ++separated;
    }
    if (needSpace) {
      if (next < items.size() && items[next].kind == VerseItem::Kind::text) {
        items[next].value.insert(0, 1, ' ');
      } else {
        // With no text after the run, the space gets an item of its own, so that it still parts
        // the words when a milestone or style comes next. At the end of a verse collapseItemSpaces
        // trims it again. The insertion may move the items, so `before` must not be used after it.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(next), VerseItem{VerseItem::Kind::text, " "});
      }
    }
    i = next;
  }
  return separated;
}

// In the written body a backslash marks an escaped brace and is not escaped itself, so one in the
// text would be ambiguous. The byte sequences below are U+2028 and U+2029, which Unicode treats as
// line breaks, while the body holds one verse per line.
void requireCarriable(std::string_view text, std::string_view where) {
  if (text.find('\\') != std::string_view::npos) {
    throw std::runtime_error(std::string(where) + ": a backslash in the text cannot be written");
  }
  if (text.find("\xE2\x80\xA8") != std::string_view::npos || text.find("\xE2\x80\xA9") != std::string_view::npos) {
    throw std::runtime_error(std::string(where) + ": a line or paragraph separator in the text");
  }
}

// Good for one read() call, which moves the verses out. It keeps a view of the text and a
// reference to the report, so both must outlive it.
class UsfmReader {
 public:
  UsfmReader(std::string_view text, UsfmReport& report) : text_(text), report_(report) {}

  std::vector<RichVerse> read() {
    const std::size_t start = findBookStart();
    if (start == std::string_view::npos) return {};
    pos_ = start;
    while (pos_ < text_.size()) {
      if (text_[pos_] != '\\') {
        const std::size_t next = std::min(text_.find('\\', pos_), text_.size());
        addText(text_.substr(pos_, next - pos_));
        pos_ = next;
        continue;
      }
      const Marker marker = readMarker(text_, pos_);
      pos_ = marker.end;
      handleMarker(marker);
      // 0 is what the \id branch stores for a book code that has no uid; the whole text is then
      // given up with an empty result rather than an error.
      if (book_ == 0) return {};
    }
    // The last verse has no \v or \c after it to finish it.
    finishVerse();
    return std::move(verses_);
  }

 private:
  // The "\id" line; the licence text that the package puts above it is not
  // part of the book.
  std::size_t findBookStart() const {
    if (text_.starts_with("\\id ")) return 0;
    const std::size_t at = text_.find("\n\\id ");
    return at == std::string_view::npos ? at : at + 1;
  }

  std::string where() const {
    return "book " + decimal(book_) + " chapter " + decimal(chapter_) + (current_ ? " verse " + decimal(current_->verse) : "");
  }

  void handleMarker(const Marker& marker) {
    const std::string& name = marker.name;
    // Tested before kLineMetadata, which also lists "id" so that verseStartsAhead can skip such a
    // line. Up to three characters are read as the code: "\id GEN Genesis" gives "GEN".
    if (name == "id") {
      const std::size_t end = lineEnd(text_, pos_);
      const std::string code = collapseSpaces(text_.substr(pos_, std::min<std::size_t>(3, end - pos_)));
      book_ = uidForUsfmCode(code).value_or(0);
      pos_ = end;
      return;
    }
    if (contains(kLineMetadata, name)) {
      pos_ = lineEnd(text_, pos_);
      return;
    }
    // Pending headings, milestones and styles to reopen are left alone here, so they pass over the
    // chapter line to its first verse.
    if (name == "c") {
      finishVerse();
      chapter_ = readNumber();
      pos_ = lineEnd(text_, pos_);
      return;
    }
    if (name == "v") {
      finishVerse();
      startVerse(readNumber());
      return;
    }
    // A heading does not end the verse being read: it waits for the next \v, and text after the
    // heading line still joins the current verse.
    if (const auto heading = headingFor(name); heading && !marker.closing) {
      readHeading(std::string(*heading), name == "sp");
      return;
    }
    if (const auto milestone = paragraphMilestone(name); milestone && !marker.closing) {
      if (milestone->empty()) return;
      // In "\v 2 text \q1 \v 3 more" the q1 belongs to verse 3 and waits. In "\v 2 text \q1 more"
      // it becomes an item in the middle of verse 2.
      if (!current_ || verseStartsAhead(pos_)) {
        pendingMilestones_.emplace_back(*milestone);
      } else {
        current_->items.push_back({VerseItem::Kind::milestone, std::string(*milestone)});
      }
      return;
    }
    if (contains(kCharacterStyles, name)) {
      requireVerse(name);
      if (marker.closing) {
        closeStyle(name);
      } else {
        current_->items.push_back({VerseItem::Kind::styleOpen, name});
        openStyles_.push_back(name);
      }
      return;
    }
    if (contains(kPlainCharacterMarkers, name)) return;
    // readNote takes the closer along with the note, so a "\f*" that arrives here has no opener
    // and falls through to the error.
    if ((name == "f" || name == "fe" || name == "x") && !marker.closing) {
      requireVerse(name);
      current_->items.push_back({VerseItem::Kind::note, {}, readNote(name)});
      return;
    }
    // Skipping an unknown marker could let its content run into the verse text, so the import
    // stops and says where.
    throw std::runtime_error(where() + ": unknown marker \\" + name + (marker.closing ? "*" : ""));
  }

  // Throws when no digits stand here or the number does not fit an int. Whatever follows the
  // digits, apart from one space, is left in the text.
  int readNumber() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    int value = 0;
    const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
    if (ec != std::errc()) throw std::runtime_error(where() + ": expected a number");
    pos_ = static_cast<std::size_t>(end - text_.data());
    if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return value;
  }

  void requireVerse(std::string_view marker) const {
    if (!current_) throw std::runtime_error(where() + ": \\" + std::string(marker) + " outside a verse");
  }

  void addText(std::string_view text) {
    if (current_) {
      requireCarriable(text, where());
      current_->items.push_back({VerseItem::Kind::text, std::string(text)});
      return;
    }
    // The line feeds between header and paragraph markers come through here and are ignored; real
    // words with no verse to hold them are an error.
    if (!collapseSpaces(text).empty()) throw std::runtime_error(where() + ": text outside a verse");
  }

  // Whether only white space, paragraph markers and heading lines stand
  // between `at` and the next verse or chapter: a paragraph marker there opens
  // the next verse rather than cutting the current one.
  bool verseStartsAhead(std::size_t at) const {
    while (true) {
      while (at < text_.size() && isSourceSpace(text_[at])) ++at;
      if (at >= text_.size() || text_[at] != '\\') return false;
      const Marker marker = readMarker(text_, at);
      if (marker.closing) return false;
      if (marker.name == "v" || marker.name == "c") return true;
      // Tests whether the marker is in the table, not what milestone it has, so "nb" is passed
      // over too.
      if (paragraphMilestone(marker.name)) {
        at = marker.end;
        continue;
      }
      if (headingFor(marker.name) || contains(kLineMetadata, marker.name)) {
        at = lineEnd(text_, marker.end);
        continue;
      }
      return false;
    }
  }

  void startVerse(int number) {
    verses_.push_back({book_, chapter_, number});
    // Adding a verse may move the whole vector, so the pointer is taken after push_back. It stays
    // valid until the next verse, as verses are added nowhere else.
    current_ = &verses_.back();
    current_->heading = std::move(pendingHeading_);
    // A moved-from optional still counts as filled. Without the reset the next verse would get an
    // empty heading, and the next heading would be counted as a replacement.
    pendingHeading_.reset();
    // The order of these loops is the order in the output: milestones first, then notes from
    // headings, then reopened styles, all before the first word.
    for (std::string& milestone : pendingMilestones_) {
      current_->items.push_back({VerseItem::Kind::milestone, std::move(milestone)});
    }
    pendingMilestones_.clear();
    for (NoteSource& note : pendingNotes_) {
      current_->items.push_back({VerseItem::Kind::note, {}, std::move(note)});
    }
    pendingNotes_.clear();
    for (const std::string& style : reopenStyles_) {
      current_->items.push_back({VerseItem::Kind::styleOpen, style});
      openStyles_.push_back(style);
    }
    reopenStyles_.clear();
  }

  void finishVerse() {
    // \v calls this again after \c has already finished the verse. Returning here keeps
    // reopenStyles_ as the first call left it, so a style can run on across a chapter break.
    if (!current_) return;
    // Each verse must be balanced on its own. If \wj opens in verse 5 and closes in verse 6, verse
    // 5 ends with {/wj} and verse 6 starts with {wj}. Closers go innermost first, while
    // reopenStyles_ keeps the opening order. A boundary counts once, however many styles it
    // splits.
    if (!openStyles_.empty()) {
      ++report_.stylesSplitAtVerses;
      for (auto it = openStyles_.rbegin(); it != openStyles_.rend(); ++it) {
        current_->items.push_back({VerseItem::Kind::styleClose, *it});
      }
      reopenStyles_ = openStyles_;
      openStyles_.clear();
    }
    // Notes go first because moving a space can put it before punctuation: "nettles ", note, "."
    // becomes "nettles", note, " .", and collapsing then removes that space.
    report_.notesGluedToNextWord += attachNotesToPrecedingWord(current_->items);
    collapseItemSpaces(current_->items);
    current_ = nullptr;
  }

  void closeStyle(const std::string& name) {
    // Styles must close in the reverse of the order they opened in; a closer for an outer style
    // while an inner one is open throws.
    if (openStyles_.empty() || openStyles_.back() != name) {
      throw std::runtime_error(where() + ": \\" + name + "* closes no open style");
    }
    openStyles_.pop_back();
    current_->items.push_back({VerseItem::Kind::styleClose, name});
  }

  // A heading line: its text up to the end of the line; a note in it moves to
  // the start of the verse that the heading stands over.
  void readHeading(std::string marker, bool speaker) {
    const std::size_t end = lineEnd(text_, pos_);
    std::string text;
    while (pos_ < end) {
      if (text_[pos_] != '\\') {
        const std::size_t next = std::min(text_.find('\\', pos_), end);
        text += text_.substr(pos_, next - pos_);
        pos_ = next;
        continue;
      }
      const Marker inner = readMarker(text_, pos_);
      pos_ = inner.end;
      // The note waits in pendingNotes_ even if its heading turns out empty or is replaced by a
      // later one.
      if ((inner.name == "f" || inner.name == "x") && !inner.closing) {
        pendingNotes_.push_back(readNote(inner.name));
        ++report_.headingNotesMoved;
      } else if (!contains(kCharacterStyles, inner.name) && !contains(kPlainCharacterMarkers, inner.name)) {
        throw std::runtime_error(where() + ": unknown marker \\" + inner.name + " in a heading");
      }
    }
    text = collapseSpaces(text);
    requireCarriable(text, where());
    // An empty heading line leaves an earlier pending heading in place. Otherwise the last one
    // before a verse wins: after \ms and then \s1, the verse carries just the s1, and
    // headingsReplaced goes up by one.
    if (text.empty()) return;
    if (pendingHeading_) ++report_.headingsReplaced;
    if (speaker) ++report_.speakerHeadings;
    pendingHeading_ = HeadingSource{std::move(marker), std::move(text)};
  }

  // A note from just after its opening marker through its closer.
  NoteSource readNote(const std::string& kind) {
    NoteSource note;
    note.kind = kind;
    const bool crossReference = kind == "x";
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    // The caller is the word right after the marker: "+" in "\f + \ft text\f*". In "\f \ft
    // text\f*" the backslash comes at once, the caller is empty, and "+" stands in for it.
    const std::size_t callerStart = pos_;
    while (pos_ < text_.size() && !isSourceSpace(text_[pos_]) && text_[pos_] != '\\') ++pos_;
    note.caller = std::string(text_.substr(callerStart, pos_ - callerStart));
    if (note.caller.empty()) note.caller = "+";

    // Points into the newest segment. Adding a segment may move the others, so the lambda sets it
    // afresh each time; null means that no category has begun.
    std::vector<NoteItem>* items = nullptr;
    auto segment = [&](std::string category) {
      note.segments.push_back({std::move(category), {}});
      items = &note.segments.back().items;
    };
    while (true) {
      if (pos_ >= text_.size()) throw std::runtime_error(where() + ": unclosed \\" + kind);
      if (text_[pos_] != '\\') {
        const std::size_t next = std::min(text_.find('\\', pos_), text_.size());
        const std::string_view piece = text_.substr(pos_, next - pos_);
        pos_ = next;
        if (!items) {
          // White space between the caller and the first category opens no segment. Words there
          // do, under the note's main text category.
          if (collapseSpaces(piece).empty()) continue;
          segment(crossReference ? "xt" : "ft");
        }
        requireCarriable(piece, where());
        items->push_back({NoteItem::Kind::text, std::string(piece)});
        continue;
      }
      const Marker inner = readMarker(text_, pos_);
      pos_ = inner.end;
      if (inner.name == kind && inner.closing) break;
      const bool footnoteCategory = contains(kFootnoteCategories, inner.name);
      const bool crossCategory = contains(kCrossReferenceCategories, inner.name);
      if (footnoteCategory || crossCategory) {
        // Just one of the two category flags is true here, so equality means the wrong family: \xo
        // inside \f gives false == false, and \ft inside \x gives true == true.
        if (footnoteCategory == crossReference) {
          throw std::runtime_error(where() + ": \\" + inner.name + " inside \\" + kind);
        }
        // A closed category gives way to the note's main text again.
        segment(inner.closing ? (crossReference ? "xt" : "ft") : inner.name);
        continue;
      }
      if (contains(kCharacterStyles, inner.name)) {
        if (!items) segment(crossReference ? "xt" : "ft");
        items->push_back({inner.closing ? NoteItem::Kind::styleClose : NoteItem::Kind::styleOpen, inner.name});
        continue;
      }
      if (contains(kPlainCharacterMarkers, inner.name)) continue;
      throw std::runtime_error(where() + ": unknown marker \\" + inner.name + " inside \\" + kind);
    }
    for (NoteSegmentSource& seg : note.segments) {
      // Spaces between categories are kept: the display joins the texts.
      for (NoteItem& item : seg.items) {
        if (item.kind == NoteItem::Kind::text) {
          std::string collapsed;
          // Starts afresh for each item, unlike in collapseItemSpaces, so a text that begins with
          // a space after a category or style marker keeps it.
          bool lastSpace = false;
          for (char c : item.value) {
            if (isSourceSpace(c)) {
              if (!lastSpace) collapsed += ' ';
              lastSpace = true;
            } else {
              collapsed += c;
              lastSpace = false;
            }
          }
          item.value = std::move(collapsed);
        }
      }
    }
    // The note's first text starts without a space and its last ends without.
    if (!note.segments.empty()) {
      auto& first = note.segments.front().items;
      if (!first.empty() && first.front().kind == NoteItem::Kind::text) {
        const std::size_t lead = first.front().value.find_first_not_of(' ');
        first.front().value.erase(0, lead == std::string::npos ? first.front().value.size() : lead);
      }
      auto& last = note.segments.back().items;
      if (!last.empty() && last.back().kind == NoteItem::Kind::text) {
        while (!last.back().value.empty() && last.back().value.back() == ' ') last.back().value.pop_back();
      }
    }
    // Drops segments with no text and no style, such as the main-text segment that "\fq*" opens
    // when "\ft" follows at once. A segment without items counts as empty too, since all_of is
    // true for an empty range.
    std::erase_if(note.segments, [](const NoteSegmentSource& seg) {
      return std::all_of(seg.items.begin(), seg.items.end(),
                         [](const NoteItem& item) { return item.kind == NoteItem::Kind::text && item.value.empty(); });
    });
    return note;
  }

  std::string_view text_;
  UsfmReport& report_;
  std::size_t pos_ = 0;
  // -1 until the \id line is read, then the book's uid, or 0 for a code that is not known.
  int book_ = -1;
  int chapter_ = 0;
  std::vector<RichVerse> verses_;
  // Null between verses, otherwise the last element of verses_.
  RichVerse* current_ = nullptr;
  std::vector<std::string> pendingMilestones_;
  std::optional<HeadingSource> pendingHeading_;
  std::vector<NoteSource> pendingNotes_;
  std::vector<std::string> openStyles_;
  // Outer styles first, to be opened again at the next \v.
  std::vector<std::string> reopenStyles_;
};

// Braces are escaped; nothing else needs it (backslashes were refused).
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '{' || c == '}') out += '\\';
    out += c;
  }
}

// A cross-reference or footnote comes out as, for instance, "{f}+ {fr}1:2 {ft}text{/f}". A
// category has no closing tag: it runs to the next category or to the end of the note.
void appendNote(std::string& out, const NoteSource& note) {
  out += "{" + note.kind + "}" + note.caller + " ";
  for (const NoteSegmentSource& seg : note.segments) {
    out += "{" + seg.category + "}";
    for (const NoteItem& item : seg.items) {
      switch (item.kind) {
        case NoteItem::Kind::text: appendEscaped(out, item.value); break;
        case NoteItem::Kind::styleOpen: out += "{" + item.value + "}"; break;
        case NoteItem::Kind::styleClose: out += "{/" + item.value + "}"; break;
      }
    }
  }
  out += "{/" + note.kind + "}";
}

}  // namespace

bool RichVerse::hasNotes() const {
  return std::any_of(items.begin(), items.end(), [](const VerseItem& item) { return item.kind == VerseItem::Kind::note; });
}

// Joins the text items with nothing in between. This reads correctly because the spaces between
// words are kept in the text items themselves: "nettles", note, " that" gives "nettles that".
std::string RichVerse::plainText() const {
  std::string text;
  for (const VerseItem& item : items) {
    if (item.kind == VerseItem::Kind::text) text += item.value;
  }
  return text;
}

std::vector<RichVerse> parseUsfmBook(std::string_view usfm, UsfmReport* reportOut) {
  UsfmReport report;
  UsfmReader reader(usfm, report);
  std::vector<RichVerse> verses = reader.read();
  // Copied after a successful read, so if parsing throws, the caller's report keeps its old
  // values.
  if (reportOut) *reportOut = report;
  return verses;
}

// Milestones and opening styles are written alike; a style has a matching "{/...}" and a milestone
// has none. The result has no verse reference and no line end, which formatBodyV2 adds.
std::string formatVersePayloadV2(const RichVerse& verse) {
  std::string out;
  for (const VerseItem& item : verse.items) {
    switch (item.kind) {
      case VerseItem::Kind::text: appendEscaped(out, item.value); break;
      case VerseItem::Kind::milestone: out += "{" + item.value + "}"; break;
      case VerseItem::Kind::styleOpen: out += "{" + item.value + "}"; break;
      case VerseItem::Kind::styleClose: out += "{/" + item.value + "}"; break;
      case VerseItem::Kind::note: appendNote(out, item.note); break;
    }
  }
  return out;
}

std::string formatBodyV2(const std::vector<RichVerse>& verses) {
  std::string body;
  for (const RichVerse& verse : verses) {
    // The heading gets a line of its own, without a verse reference, right above its verse.
    if (verse.heading) body += "{" + verse.heading->marker + "} " + verse.heading->text + "\n";
    body += decimal(verse.book) + ":" + decimal(verse.chapter) + ":" + decimal(verse.verse) + " ";
    body += formatVersePayloadV2(verse);
    body += '\n';
  }
  return body;
}

}  // namespace lumenar
