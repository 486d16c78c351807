#pragma once

// One verse of one edition and the pieces that version-2.0 bodies attach to
// it. Texts carrying offsets are UTF-16; every offset counts UTF-16 units of
// the verse text as stored.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenar {

// Note texts by key, in insertion order. Setting a key that is present
// replaces its text where it stands. A verse holds a handful of notes, so
// look-ups are linear.
class VerseNotes {
 public:
  using Entry = std::pair<std::u16string, std::u16string>;

  VerseNotes() = default;
  VerseNotes(std::initializer_list<Entry> entries);

  const std::u16string* find(std::u16string_view key) const;
  void set(std::u16string key, std::u16string text);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const std::vector<Entry>& entries() const { return entries_; }

  bool operator==(const VerseNotes&) const = default;

 private:
  std::vector<Entry> entries_;
};

// A character style over [start, end) of a text; may be empty.
struct StyleSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string name{};

  bool operator==(const StyleSpan&) const = default;
};

// A paragraph or poetry marker standing at an offset of the verse text.
struct Milestone {
  std::string name{};
  std::int64_t offset = 0;

  bool operator==(const Milestone&) const = default;
};

// A heading line that precedes a verse.
struct VerseHeading {
  std::string marker{};
  std::u16string text{};

  bool operator==(const VerseHeading&) const = default;
};

// One category of a footnote or cross reference; span offsets count in `text`.
struct NoteSegment {
  std::string name{};
  std::vector<StyleSpan> spans{};
  std::u16string text{};

  bool operator==(const NoteSegment&) const = default;
};

// A footnote or cross reference written inside a version-2.0 verse.
struct ScriptureNote {
  // Kept exactly as written; absent when the note has no label part.
  std::optional<std::u16string> categoryLabel{};
  std::vector<NoteSegment> segments{};

  bool operator==(const ScriptureNote&) const = default;
};

struct Verse {
  std::int64_t book = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;
  // Without markup; may contain LF.
  std::u16string text{};
  // 0 when the verse opens no paragraph, else 1 to 4 (version-1.0 bodies).
  std::int64_t paragraphLevel = 0;
  // Version 1.0 and notes documents: anchor keys ("", "word", "word|n").
  // Version 2.0: pin keys ("@<offset>", "@<offset>#<n>").
  VerseNotes notes{};
  std::vector<StyleSpan> styles{};
  std::vector<Milestone> milestones{};
  std::optional<VerseHeading> heading{};
  std::vector<ScriptureNote> scriptureNotes{};

  std::int64_t key() const;

  // One verse of a version-1.0 body: `text` is everything collected for the
  // verse (lines joined with LF), `reference` its "<book>:<chapter>:<verse>".
  // Paragraph marks and notes are taken out of the text, which is then
  // trimmed and has its literal line breaks decoded. Throws FormatException
  // for a reference that is not three integers.
  static Verse parseMultiLine(std::u16string_view text, std::string_view reference);

  bool operator==(const Verse&) const = default;
};

// The key a note anchor is stored under: "" and a word stay as they are;
// "word|n" keeps the word and the occurrence number (1 when the occurrence
// part is not a number; of a comma list, the first piece that is a number,
// or the word alone when none is); an empty occurrence part gives the word.
std::u16string parseNoteAnchorKey(std::u16string_view anchor);

// Literal line breaks (backslash and "n"): a run of k such sequences becomes
// ceil(k / 3) line feeds, so one to three give one line break.
std::u16string decodeOrmaxVerseBreaks(std::u16string_view text);

// The verses sorted by verse key; of verses with one key, the last one parsed
// stays (a later line of a body replaces an earlier one).
std::vector<Verse> orderedUniqueVerses(std::vector<Verse> verses);

}  // namespace lumenar
