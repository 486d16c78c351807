/*
 * Writes two Bible editions as text in memory, a verse to a line after a front matter block, with
 * random but repeatable words and markup. Both builders walk the default book table through one
 * shared loop and draw all their chances from a single generator seeded once per edition. The
 * order of the draws is therefore part of the result: adding, removing or moving one changes the
 * text that follows it.
 */
#include "full_edition.h"

#include <array>
#include <charconv>
#include <string_view>

#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/verse_key.h"

namespace lumenar::bench {

namespace {

// A small deterministic generator, so every run reads the same edition.
class Random {
 public:
  // An xorshift state of zero would stay zero for ever; the added 1 keeps seed 0 away from it by
  // starting at 1.
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Gives 0 to n - 1, so n must not be zero.
  std::uint32_t below(std::uint32_t n) { return next() % n; }

 private:
  std::uint32_t state_;
};

constexpr std::array<std::string_view, 64> kWords = {
    "and",     "the",     "of",      "that",    "he",     "unto",   "shall",   "for",      "his",     "they",
    "in",      "him",     "not",     "them",    "was",    "with",   "all",     "thou",     "thy",     "which",
    "LORD",    "God",     "said",    "people",  "house",  "king",   "land",    "children", "man",     "day",
    "came",    "before",  "against", "earth",   "father", "hand",   "Israel",  "heaven",   "servant", "among",
    "city",    "word",    "hath",    "brought", "spake",  "behold", "sons",    "mighty",   "waters",  "bread",
    "blessed", "tabernacle", "wilderness", "righteousness", "commandments", "generations", "Jerusalem",
    "thereof", "therefore", "saying", "peace", "mercy", "truth", "glory"};

// The comma stands three times to be drawn for half of the marks. The fifth entry is a curly
// apostrophe and s, which joins the word before it.
constexpr std::array<std::string_view, 6> kPunctuation = {",", ";", ":", ",", "\xE2\x80\x99s", ","};

// About 25 words, as the verses of a full Bible average.
std::string verseText(Random& random) {
  // Between 8 and 42 words: 8, plus 0 to 19, plus 0 to 15, which averages 8 + 9.5 + 7.5 = 25.
  const std::uint32_t words = 8 + random.below(20) + random.below(16);
  std::string text;
  text.reserve(words * 7);
  for (std::uint32_t w = 0; w < words; ++w) {
    if (w > 0) text.push_back(' ');
    std::string_view word = kWords[random.below(kWords.size())];
    if (w == 0) {
      text.push_back(static_cast<char>(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 32 : word[0]));
      word.remove_prefix(1);
    }
    text.append(word);
    // The last word takes no mark because the full stop follows it, and no number is drawn for it.
    if (w + 1 < words && random.below(7) == 0) text.append(kPunctuation[random.below(kPunctuation.size())]);
  }
  if (random.below(12) == 0) {
    text.append(", \xE2\x80\x9C");
    text.append(kWords[random.below(kWords.size())]);
    text.append("\xE2\x80\x9D");
  }
  text.push_back('.');
  return text;
}

std::string decimal(std::int64_t value) {
  char digits[24];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Calls line in table order, with chapters and verses counted from 1: counts[0] holds the number
// of verses of chapter 1.
template <class VerseLine>
void forEveryVerse(VerseLine line) {
  for (const BibleBook& book : defaultBookTable()) {
    const auto& counts = *book.verseCounts;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      for (std::int64_t v = 1; v <= counts[c]; ++v) line(book, static_cast<std::int64_t>(c + 1), v);
    }
  }
}

std::string header(std::string_view version, std::string_view id) {
  std::string out = "---\normax:\n  type: bible\n  version: \"";
  out += version;
  out += "\"\nbible:\n  id: ";
  out += id;
  out += "\n  abbr: FULL\n  name: Full Edition\n  language: en\n---\n";
  return out;
}

}  // namespace

std::string fullEditionV1(std::uint32_t seed) {
  Random random(seed);
  std::string out = header("1.0", "full.v1");
  out.reserve(5'000'000);
  forEveryVerse([&](const BibleBook& book, std::int64_t chapter, std::int64_t verse) {
    out += verseReferenceText(book.uid, chapter, verse);
    out.push_back(' ');
    if (verse == 1 || random.below(12) == 0) out += "{\xC2\xB6} ";
    std::string text = verseText(random);
    if (random.below(40) == 0) {
      // A verse has at least 8 words, so a space is always found. The anchor is the first word
      // with any mark joined to it, and the note goes after the full stop.
      const std::size_t space = text.find(' ');
      const std::string anchor = text.substr(0, space);
      text += " {&" + anchor + " Or, " + std::string(kWords[random.below(kWords.size())]) + ".}";
    }
    out += text;
    out.push_back('\n');
  });
  return out;
}

std::string fullEditionV2(std::uint32_t seed) {
  Random random(seed);
  std::string out = header("2.0", "full.v2");
  out.reserve(5'500'000);
  forEveryVerse([&](const BibleBook& book, std::int64_t chapter, std::int64_t verse) {
    const bool poetry = book.uid >= 18 && book.uid <= 22;
    // The heading takes a line of its own before the verse's reference.
    if (verse == 1 && random.below(3) == 0) out += "{s1}" + verseText(random) + "\n";
    out += verseReferenceText(book.uid, chapter, verse);
    out.push_back(' ');
    if (poetry) {
      out += "{q1}";
    } else if (verse == 1 || random.below(12) == 0) {
      out += "{p}";
    }
    std::string text = verseText(random);
    // Milestones and styles first: the notes added after them hold commas
    // and spaces of their own.
    if (poetry && random.below(2) == 0) {
      const std::size_t comma = text.find(", ");
      if (comma != std::string::npos) text.insert(comma + 2, "{q2}");
    }
    if (random.below(9) == 0) {
      // The style opens at the first word after the middle and closes just before the full stop,
      // which is the last character at this point.
      const std::size_t space = text.find(' ', text.size() / 2);
      if (space != std::string::npos) {
        text.insert(space + 1, "{add}");
        text.insert(text.size() - 1, "{/add}");
      }
    }
    const std::string ref = decimal(chapter) + "." + decimal(verse);
    if (random.below(25) == 0) {
      const std::size_t space = text.find(' ');
      text.insert(space, "{f}+ {fr}" + ref + " {ft}Or, {fq}" + std::string(kWords[random.below(kWords.size())]) +
                             "{/f}");
    }
    // Added last, so this note stands after the full stop.
    if (random.below(30) == 0) text += "{x}- {xo}" + ref + " {xt}Gen 1.1{/x}";
    out += text;
    out.push_back('\n');
  });
  return out;
}

}  // namespace lumenar::bench
