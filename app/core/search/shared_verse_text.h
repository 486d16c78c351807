#pragma once

// A verse text that a search hit reads without copying it: either shared with
// the loaded edition that holds the verse (kept alive by whoever owns the
// edition, here the catalog), or a text of its own. A search for "the"
// returns some 24,000 verses; sharing their texts saves the copy of each
// one and several megabytes per recorded search.
//
//   SharedVerseText text = SharedVerseText::sharing(catalogHold, verse.text);
//   SharedVerseText own = u"Jesus wept.";
//   const std::u16string& s = text;   // reads like the string it stands for
//
// It is immutable: assigning gives it another text, never changes the
// shared one.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lumenar {

class SharedVerseText {
 public:
  SharedVerseText() = default;
  // A text of its own.
  SharedVerseText(std::u16string text);
  SharedVerseText(const char16_t* text) : SharedVerseText(std::u16string(text)) {}
  // The text stays where it is; `owner` keeps it alive.
  static SharedVerseText sharing(std::shared_ptr<const void> owner, const std::u16string& text);

  const std::u16string& str() const { return text_ ? *text_ : empty(); }
  operator const std::u16string&() const { return str(); }
  operator std::u16string_view() const { return str(); }
  std::size_t size() const { return str().size(); }

  // By content, however it is held.
  bool operator==(const SharedVerseText& other) const { return str() == other.str(); }
  bool operator==(const std::u16string& other) const { return str() == other; }
  bool operator==(std::u16string_view other) const { return str() == other; }
  bool operator==(const char16_t* other) const { return str() == other; }

 private:
  static const std::u16string& empty();

  // Sixteen bytes a hit: no flag beside it.
  std::shared_ptr<const std::u16string> text_;
};

}  // namespace lumenar
