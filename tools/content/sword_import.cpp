#include "content/sword_import.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "content/book_names.h"
#include "content/source_text.h"

namespace lumenar {

namespace {

// Of two paragraph levels, the one that opens more: 1 (paragraph or stanza)
// over 2 (poetry line) over 0 (nothing).
int strongerLevel(int a, int b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return a < b ? a : b;
}

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Tag {
  std::string_view name;
  bool closing = false;
  bool selfClosing = false;
  std::string_view attributes;

  // The value of a double-quoted attribute, or nothing.
  std::optional<std::string_view> attribute(std::string_view key) const {
    std::size_t at = 0;
    while ((at = attributes.find(key, at)) != std::string_view::npos) {
      const bool startsWord = at == 0 || isSourceSpace(attributes[at - 1]);
      const std::size_t eq = at + key.size();
      if (startsWord && eq + 1 < attributes.size() && attributes[eq] == '=' && attributes[eq + 1] == '"') {
        const std::size_t close = attributes.find('"', eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        return attributes.substr(eq + 2, close - eq - 2);
      }
      at = eq;
    }
    return std::nullopt;
  }
};

Tag parseTag(std::string_view inner) {
  Tag tag;
  if (!inner.empty() && inner.front() == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  if (!inner.empty() && inner.back() == '/') {
    tag.selfClosing = true;
    inner.remove_suffix(1);
  }
  std::size_t nameEnd = 0;
  while (nameEnd < inner.size() && !isSourceSpace(inner[nameEnd])) ++nameEnd;
  tag.name = inner.substr(0, nameEnd);
  tag.attributes = inner.substr(nameEnd);
  return tag;
}

// Walks the markup of one entry: the verse's text, and the paragraph level
// that opens before its first word and the one that opens after its text
// (which belongs to the next verse).
struct EntryWalk {
  std::string text;
  int levelHere = 0;
  int levelNext = 0;
};

// ASCII letters in capitals; the divine names of the sources are ASCII.
char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

EntryWalk walkEntry(std::string_view markup, SwordImportReport& report) {
  EntryWalk walk;
  bool textSeen = false;
  // Inside a divine name, which print sets in capitals whatever case the
  // module gives it ("Lord" there is LORD, "Jah" JAH).
  int divineName = 0;
  auto put = [&](char c) { walk.text += divineName > 0 ? capital(c) : c; };
  auto mark = [&](int level) {
    if (textSeen) {
      walk.levelNext = strongerLevel(walk.levelNext, level);
    } else {
      walk.levelHere = strongerLevel(walk.levelHere, level);
    }
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c == '<') {
      const std::size_t close = markup.find('>', i);
      if (close == std::string_view::npos) throw std::runtime_error("unclosed tag in OSIS text");
      const Tag tag = parseTag(markup.substr(i + 1, close - i - 1));
      i = close + 1;
      if (tag.name == "divineName" && !tag.selfClosing) divineName = std::max(0, divineName + (tag.closing ? -1 : 1));
      if (tag.closing) continue;
      if ((tag.name == "note" || tag.name == "title") && !tag.selfClosing) {
        // Marginal notes and psalm titles have no place in a version-1.0
        // verse; their text must not run into the verse text.
        const std::string end = "</" + std::string(tag.name) + ">";
        const std::size_t stop = markup.find(end, i);
        if (stop == std::string_view::npos) throw std::runtime_error("unclosed <" + std::string(tag.name) + ">");
        i = stop + end.size();
        ++(tag.name == "note" ? report.notesDropped : report.titlesDropped);
        // What stood on either side of the dropped element stays apart.
        walk.text += ' ';
        continue;
      }
      const bool opens = tag.attribute("sID").has_value();
      if (tag.name == "div" && tag.attribute("type") == "x-p" && opens) mark(1);
      if (tag.name == "lg" && opens) mark(1);
      if (tag.name == "l" && opens) mark(2);
      if (tag.name == "lb" && tag.attribute("type") == "x-p") mark(1);
      continue;
    }
    if (c == '&') {
      const std::size_t semi = markup.find(';', i);
      const std::string_view entity =
          semi == std::string_view::npos ? markup.substr(i) : markup.substr(i, semi - i + 1);
      if (entity == "&amp;") put('&');
      else if (entity == "&lt;") put('<');
      else if (entity == "&gt;") put('>');
      else if (entity == "&quot;") put('"');
      else if (entity == "&apos;") put('\'');
      else throw std::runtime_error("unknown entity " + std::string(entity));
      textSeen = true;
      i += entity.size();
      continue;
    }
    if (c == '\\') {
      // A few verses keep USFM divine-name markers ("\nd ", "\+nd*") that
      // the module's conversion left behind; the marker goes, its text stays
      // and, as a divine name, is set in capitals.
      std::size_t end = i + 1;
      if (end < markup.size() && markup[end] == '+') ++end;
      const std::size_t nameStart = end;
      while (end < markup.size() && markup[end] >= 'a' && markup[end] <= 'z') ++end;
      if (end == nameStart) throw std::runtime_error("a backslash in the OSIS text");
      const bool nd = markup.substr(nameStart, end - nameStart) == "nd";
      if (end < markup.size() && markup[end] == '*') {
        if (nd) divineName = std::max(0, divineName - 1);
        ++end;
      } else {
        if (nd) ++divineName;
        if (end < markup.size() && markup[end] == ' ') ++end;
      }
      ++report.strayUsfmMarkers;
      i = end;
      continue;
    }
    if (markup.substr(i, 2) == "\xC2\xB6") {  // the pilcrow
      mark(1);
      i += 2;
      continue;
    }
    if (!isSourceSpace(c)) textSeen = true;
    put(c);
    ++i;
  }
  walk.text = collapseSpacesForPrint(walk.text);
  return walk;
}

void requireV1Text(const PlainVerse& verse) {
  if (verse.text.find_first_of("{}\\") != std::string::npos) {
    throw std::runtime_error(decimal(verse.book) + ":" + decimal(verse.chapter) + ":" +
                             decimal(verse.verse) + ": text holds a brace or a backslash");
  }
}

}  // namespace

std::vector<PlainVerse> parseSwordImport(std::string_view imp, SwordImportReport* reportOut) {
  SwordImportReport report;
  std::vector<PlainVerse> verses;
  int carried = 0;

  std::size_t pos = 0;
  while (pos < imp.size()) {
    const std::size_t keyStart = imp.find("$$$", pos);
    if (keyStart == std::string_view::npos) break;
    const std::size_t keyEnd = imp.find('\n', keyStart);
    const std::string_view key = imp.substr(keyStart + 3, (keyEnd == std::string_view::npos ? imp.size() : keyEnd) - keyStart - 3);
    const std::size_t bodyStart = keyEnd == std::string_view::npos ? imp.size() : keyEnd + 1;
    std::size_t next = imp.find("\n$$$", bodyStart == 0 ? 0 : bodyStart - 1);
    const std::size_t bodyEnd = next == std::string_view::npos ? imp.size() : next;
    pos = next == std::string_view::npos ? imp.size() : next + 1;
    const std::string_view markup = bodyStart <= bodyEnd ? imp.substr(bodyStart, bodyEnd - bodyStart) : std::string_view();

    // "[ Module Heading ]" and the testament headings carry no verse.
    if (key.empty() || key.front() == '[') continue;
    const std::size_t space = key.rfind(' ');
    const std::size_t colon = key.rfind(':');
    if (space == std::string_view::npos || colon == std::string_view::npos || colon < space) {
      throw std::runtime_error("unexpected import key: " + std::string(key));
    }
    const std::optional<int> book = uidForSwordName(key.substr(0, space));
    const std::optional<int> chapter = parseInt(key.substr(space + 1, colon - space - 1));
    const std::optional<int> verseNumber = parseInt(key.substr(colon + 1));
    if (!book || !chapter || !verseNumber) throw std::runtime_error("unexpected import key: " + std::string(key));

    EntryWalk walk = walkEntry(markup, report);
    if (*chapter == 0 || *verseNumber == 0) {
      // Book and chapter introductions: only their paragraph starts carry on.
      carried = strongerLevel(carried, strongerLevel(walk.levelHere, walk.levelNext));
      continue;
    }
    PlainVerse verse{*book, *chapter, *verseNumber, std::move(walk.text), strongerLevel(carried, walk.levelHere)};
    carried = walk.levelNext;
    requireV1Text(verse);
    if (verse.text.empty()) ++report.emptyVerses;
    verses.push_back(std::move(verse));
  }
  if (reportOut) *reportOut = report;
  return verses;
}

std::string formatBodyV1(const std::vector<PlainVerse>& verses) {
  std::string body;
  for (const PlainVerse& verse : verses) {
    body += decimal(verse.book) + ":" + decimal(verse.chapter) + ":" + decimal(verse.verse) + " ";
    if (verse.paragraphLevel == 1) body += "{\xC2\xB6}";
    if (verse.paragraphLevel == 2) body += "{\xC2\xB6" "2}";
    body += verse.text;
    body += '\n';
  }
  return body;
}

}  // namespace lumenar
