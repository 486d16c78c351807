#pragma once

// Reads the import form of a SWORD OSIS module (what `mod2imp` prints: a
// "$$$Book C:V" key line, then the verse's OSIS markup) into plain verses with
// paragraph starts, and writes them as a version-1.0 body.

#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

struct PlainVerse {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  // UTF-8, without markup, white space collapsed.
  std::string text{};
  // 0: no paragraph opens here; 1: a paragraph or stanza opens; 2: a poetry
  // line opens within a stanza.
  int paragraphLevel = 0;

  bool operator==(const PlainVerse&) const = default;
};

// What the conversion left out, for the report.
struct SwordImportReport {
  int notesDropped = 0;
  int titlesDropped = 0;
  int emptyVerses = 0;
  // USFM markers left in the OSIS text by the module's own conversion.
  int strayUsfmMarkers = 0;
};

// The verses in the order of the import. Strong's numbers, added-word marks
// and quotation wrappers give way to their text, and divine names to theirs
// in capitals, as print sets them; notes and titles are dropped, and no space
// is left before the punctuation that followed them; literal pilcrows become
// paragraph starts. Throws
// std::runtime_error for an unknown book name, an unknown entity, or a text
// that a version-1.0 body cannot carry (a brace or a backslash).
std::vector<PlainVerse> parseSwordImport(std::string_view imp, SwordImportReport* report = nullptr);

// One line per verse: "<book>:<chapter>:<verse> ", the paragraph mark ("{¶}"
// for level 1, "{¶2}" for level 2) and the text.
std::string formatBodyV1(const std::vector<PlainVerse>& verses);

}  // namespace lumenar
