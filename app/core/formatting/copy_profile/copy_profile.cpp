/*
 * Converts copy profiles to and from stored rows, validates them and supplies the built-in profile
 * and preview data. Glue texts are held in memory as real characters; toMap escapes them for
 * storage and fromMap resolves them again, so the escape and unescape functions must stay matched.
 * validateCopyProfile checks a profile against the others before it is accepted, and
 * applyCopyProfileDefaults settles which one is the default. The preview books and verses form a
 * matching pair that can be fed to the copy code.
 */
#include "core/formatting/copy_profile/copy_profile.h"

#include <array>
#include <functional>

#include <unicode/utf8.h>

#include "core/formatting/formatting_text.h"
#include "core/formatting/lenient_values.h"

namespace lumenar {

namespace {

// The name of the built-in profile: "…" (1:1) with straight quotes and U+2026.
constexpr std::string_view kBuiltinName = "\"\xE2\x80\xA6\" (1:1)";

// The new value is mixed with shifted copies of the seed, so the result depends on the order of
// the fields and not just on their values.
void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
void hashField(std::size_t& seed, const T& value) {
  hashCombine(seed, std::hash<T>{}(value));
}

// Accepts a single ASCII letter or digit, or F1 to F12, in either case. Everything is judged on
// the upper-case form, so "f5" passes while "F0", "F01" and "F13" do not.
bool isValidShortcutKey(std::string_view key) {
  if (key.empty()) return false;
  const std::string upper = toUpperRoot(key);
  // One character, one UTF-16 unit; its upper case must be one ASCII byte.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
  const auto length = static_cast<std::int32_t>(key.size());
  std::int32_t next = 0;
  UChar32 c;
  U8_NEXT(bytes, next, length, c);
  // A negative c marks malformed UTF-8, and next == length means the key held just this one
  // character. Such a key is decided here and never reaches the function key test, so a lone "F"
  // counts as a letter.
  if (c >= 0 && c < 0x10000 && next == length)
    return upper.size() == 1 && ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9'));
  if (upper.size() < 2 || upper[0] != 'F') return false;
  const std::string_view digits = std::string_view(upper).substr(1);
  if (digits.size() == 1) return digits[0] >= '1' && digits[0] <= '9';
  return digits == "10" || digits == "11" || digits == "12";
}

}  // namespace

// Saved profiles hold this number, so reordering the enumerators would change what they mean. It
// has to stay the inverse of referencePositionFromStored.
int storedNumber(ReferencePosition position) { return static_cast<int>(position) + 1; }

// 1, a missing number and any unknown number all give beforeVerse, so a damaged row still loads.
ReferencePosition referencePositionFromStored(std::optional<std::int64_t> number) {
  if (number == 2) return ReferencePosition::afterVerse;
  if (number == 3) return ReferencePosition::aboveVerse;
  if (number == 4) return ReferencePosition::belowVerse;
  return ReferencePosition::beforeVerse;
}

std::u16string_view gluePresetText(CopyGluePreset preset) {
  switch (preset) {
    case CopyGluePreset::none: return u"";
    case CopyGluePreset::space: return u" ";
    case CopyGluePreset::newLine: return u"\n";
    case CopyGluePreset::doubleNewLine: return u"\n\n";
    case CopyGluePreset::tab: return u"\t";
    // Has no fixed text of its own; the result equals that of none, so a caller must keep the
    // custom text elsewhere.
    case CopyGluePreset::custom: return u"";
  }
  return u"";
}

// Only exact matches count: two spaces or three line feeds are custom. An empty text gives none,
// never custom.
CopyGluePreset guessGluePreset(std::u16string_view text) {
  if (text.empty()) return CopyGluePreset::none;
  if (text == u" ") return CopyGluePreset::space;
  if (text == u"\n") return CopyGluePreset::newLine;
  if (text == u"\n\n") return CopyGluePreset::doubleNewLine;
  if (text == u"\t") return CopyGluePreset::tab;
  return CopyGluePreset::custom;
}

// An unset member of the changes leaves the field as it is; a set one replaces it even when its
// value is empty or false.
CopyProfile CopyProfile::copyWith(const CopyProfileChanges& c) const {
  CopyProfile out = *this;
  if (c.id) out.id = *c.id;
  if (c.name) out.name = *c.name;
  if (c.isDefault) out.isDefault = *c.isDefault;
  if (c.shortcut1) out.shortcut1 = *c.shortcut1;
  if (c.shortcut2) out.shortcut2 = *c.shortcut2;
  if (c.includeVerse) out.includeVerse = *c.includeVerse;
  if (c.setVerseInQuotes) out.setVerseInQuotes = *c.setVerseInQuotes;
  if (c.customTextBeforeVerse) out.customTextBeforeVerse = *c.customTextBeforeVerse;
  if (c.customTextAfterVerse) out.customTextAfterVerse = *c.customTextAfterVerse;
  if (c.groupConsecutiveVerses) out.groupConsecutiveVerses = *c.groupConsecutiveVerses;
  if (c.replaceNewParagraphWith) out.replaceNewParagraphWith = *c.replaceNewParagraphWith;
  if (c.separateVersesWith) out.separateVersesWith = *c.separateVersesWith;
  if (c.includeReference) out.includeReference = *c.includeReference;
  if (c.customTextBeforeReference) out.customTextBeforeReference = *c.customTextBeforeReference;
  if (c.customTextAfterReference) out.customTextAfterReference = *c.customTextAfterReference;
  if (c.groupConsecutiveReferences) out.groupConsecutiveReferences = *c.groupConsecutiveReferences;
  if (c.referencePosition) out.referencePosition = *c.referencePosition;
  if (c.customTextBetweenVerseAndReference)
    out.customTextBetweenVerseAndReference = *c.customTextBetweenVerseAndReference;
  if (c.groupAllReferencesTogether) out.groupAllReferencesTogether = *c.groupAllReferencesTogether;
  // An unset id in the changes already means "keep", so removing the id needs its own flag. The
  // flag wins when both are given.
  if (c.clearReferenceProfileId) {
    out.referenceProfileId.reset();
  } else if (c.referenceProfileId) {
    out.referenceProfileId = *c.referenceProfileId;
  }
  return out;
}

// Each field feeds a seed that already carries the earlier ones, so equal texts in different
// fields do not cancel out. A field may be hashed only if equality compares it too, or equal
// profiles could hash differently.
std::size_t CopyProfile::hashValue() const {
  std::size_t seed = 0;
  hashField(seed, id);
  hashField(seed, name);
  hashField(seed, isDefault);
  hashField(seed, shortcut1);
  hashField(seed, shortcut2);
  hashField(seed, includeVerse);
  hashField(seed, setVerseInQuotes);
  hashField(seed, customTextBeforeVerse);
  hashField(seed, customTextAfterVerse);
  hashField(seed, groupConsecutiveVerses);
  hashField(seed, replaceNewParagraphWith);
  hashField(seed, separateVersesWith);
  hashField(seed, includeReference);
  hashField(seed, customTextBeforeReference);
  hashField(seed, customTextAfterReference);
  hashField(seed, groupConsecutiveReferences);
  hashField(seed, static_cast<int>(referencePosition));
  hashField(seed, customTextBetweenVerseAndReference);
  hashField(seed, groupAllReferencesTogether);
  hashField(seed, referenceProfileId);
  return seed;
}

PlainMap CopyProfile::toMap() const {
  PlainMap row;
  auto glue = [&row](const char* key, const std::u16string& text) {
    // Empty glue is left out of the row. For most fields an absent key reads back as empty; an
    // empty separator reads back as a line feed, which is also what copyVerses uses for an empty
    // one.
    if (!text.empty()) row.set(key, escapeCopyGlueForStorage(text));
  };
  row.set("GUIDCopyProfile", id);
  row.set("Name", name);
  if (isDefault) row.set("IsDefault", true);
  if (!shortcut1.isEmpty()) row.set("ShortcutKey1", shortcut1.serialize());
  if (!shortcut2.isEmpty()) row.set("ShortcutKey2", shortcut2.serialize());
  // Written even when false, because fromMap falls back to true for an absent key.
  // IncludeReference needs the same.
  row.set("IncludeVerse", includeVerse);
  row.set("SetVerseInQuotes", setVerseInQuotes);
  glue("CustomTextBeforeVerse", customTextBeforeVerse);
  glue("CustomTextAfterVerse", customTextAfterVerse);
  row.set("GroupConsecutiveVerses", groupConsecutiveVerses);
  glue("ReplaceNewParagraphWith", replaceNewParagraphWith);
  glue("SeparateVersesWith", separateVersesWith);
  row.set("IncludeReference", includeReference);
  glue("CustomTextBeforeReference", customTextBeforeReference);
  glue("CustomTextAfterReference", customTextAfterReference);
  row.set("GroupConsecutiveReferences", groupConsecutiveReferences);
  row.set("ReferencePosition", storedNumber(referencePosition));
  glue("CustomTextBetweenVerseAndReference", customTextBetweenVerseAndReference);
  row.set("GroupAllReferencesTogether", groupAllReferencesTogether);
  if (referenceProfileId) row.set("ReferenceProfileId", *referenceProfileId);
  return row;
}

// Reads leniently: a missing id or name becomes an empty text instead of an error, so
// validateCopyProfile is what catches an empty name.
CopyProfile CopyProfile::fromMap(const PlainMap& row) {
  CopyProfile p;
  p.id = textForm(row.find("GUIDCopyProfile")).value_or("");
  p.name = textForm(row.find("Name")).value_or("");
  p.isDefault = lenientBool(row.find("IsDefault"));
  p.shortcut1 = CopyShortcutChord::parse(textForm(row.find("ShortcutKey1")));
  p.shortcut2 = CopyShortcutChord::parse(textForm(row.find("ShortcutKey2")));
  // The fallback of true here and for IncludeReference makes a sparse row copy both verse and
  // citation.
  p.includeVerse = lenientBool(row.find("IncludeVerse"), true);
  p.setVerseInQuotes = lenientBool(row.find("SetVerseInQuotes"));
  p.customTextBeforeVerse = resolveStoredGlue(row.find("CustomTextBeforeVerse"));
  p.customTextAfterVerse = resolveStoredGlue(row.find("CustomTextAfterVerse"));
  p.groupConsecutiveVerses = lenientBool(row.find("GroupConsecutiveVerses"));
  p.replaceNewParagraphWith = resolveStoredGlue(row.find("ReplaceNewParagraphWith"));
  // An absent separator means a line feed; a present null means none.
  const PlainValue* separator = row.find("SeparateVersesWith");
  p.separateVersesWith = separator == nullptr ? u"\n" : resolveStoredGlue(separator);
  p.includeReference = lenientBool(row.find("IncludeReference"), true);
  p.customTextBeforeReference = resolveStoredGlue(row.find("CustomTextBeforeReference"));
  p.customTextAfterReference = resolveStoredGlue(row.find("CustomTextAfterReference"));
  p.groupConsecutiveReferences = lenientBool(row.find("GroupConsecutiveReferences"));
  p.referencePosition = referencePositionFromStored(lenientInt(row.find("ReferencePosition")));
  p.customTextBetweenVerseAndReference = resolveStoredGlue(row.find("CustomTextBetweenVerseAndReference"));
  p.groupAllReferencesTogether = lenientBool(row.find("GroupAllReferencesTogether"));
  // Stays unset when the row has no such value, which lets resolveReferenceProfileForCopy go on to
  // the typographic profile's default.
  p.referenceProfileId = textForm(row.find("ReferenceProfileId"));
  return p;
}

// A copy made with this profile reads as the quoted verse, a space and the citation in
// parentheses. Consecutive verses merge into one block, and paragraph breaks inside it turn into
// spaces.
CopyProfile builtinDefaultCopyProfile() {
  CopyProfile p;
  p.id = std::string(kBuiltinCopyProfileId);
  p.name = std::string(kBuiltinName);
  p.isDefault = true;
  p.shortcut1 = {true, false, false, "C"};
  p.shortcut2 = {};
  p.includeVerse = true;
  p.setVerseInQuotes = true;
  p.groupConsecutiveVerses = true;
  p.replaceNewParagraphWith = u" ";
  p.separateVersesWith = u"\n";
  p.includeReference = true;
  p.customTextBeforeReference = u"(";
  p.customTextAfterReference = u")";
  // Has no effect while the verse text is included, since groupIntoBlocks then looks at
  // groupConsecutiveVerses.
  p.groupConsecutiveReferences = false;
  p.referencePosition = ReferencePosition::afterVerse;
  p.customTextBetweenVerseAndReference = u" ";
  p.groupAllReferencesTogether = false;
  p.referenceProfileId.reset();
  return p;
}

// Returns a message for the first bad escape and nothing when the text is acceptable.
std::optional<std::string> validateCustomGlueEscapes(std::u16string_view text) {
  // The loop stops before the last unit, so a lone backslash at the end is accepted;
  // unescapeCopyGlue keeps such a backslash as well.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'\\') continue;
    const char16_t next = text[i + 1];
    // This set is narrower than what unescapeCopyGlue reads, which also knows "s" and "#" codes.
    if (next == u'n' || next == u't' || next == u'\\') {
      // Steps over the escaped character too. Without it, the second backslash of an escaped pair
      // would be taken for the start of a new escape.
      ++i;
      continue;
    }
    // The offending character, a whole surrogate pair when it is one.
    std::size_t length = 1;
    // Both halves are needed for the message, as a single surrogate is not a character that UTF-8
    // can express.
    if (next >= 0xD800 && next <= 0xDBFF && i + 2 < text.size() && text[i + 2] >= 0xDC00 && text[i + 2] <= 0xDFFF)
      length = 2;
    return "Invalid escape sequence \\" + utf16ToUtf8Lenient(text.substr(i + 1, length)) + " in glue field";
  }
  return std::nullopt;
}

// Checks run in a fixed order and the first failure is returned: name, glue texts, shortcut form,
// then conflicts with the other profiles. No value means the profile is acceptable.
std::optional<std::string> validateCopyProfile(const CopyProfile& profile, const std::vector<CopyProfile>& others) {
  const std::string_view name = trimSpaces(profile.name);
  if (name.empty()) return "Profile name must not be empty";
  for (const auto& other : others) {
    // The list may contain the stored state of the same profile, which must not clash with its own
    // edit.
    if (other.id == profile.id) continue;
    // Both names are compared without surrounding spaces but with case, so "Study " clashes with
    // "Study" and "study" does not.
    if (trimSpaces(other.name) == name) return "Profile name must be unique";
  }
  const std::array<const std::u16string*, 7> glue = {
      &profile.customTextBeforeVerse,     &profile.customTextAfterVerse,     &profile.replaceNewParagraphWith,
      &profile.separateVersesWith,        &profile.customTextBeforeReference, &profile.customTextAfterReference,
      &profile.customTextBetweenVerseAndReference};
  for (const auto* text : glue)
    if (auto message = validateCustomGlueEscapes(*text)) return message;

  const CopyShortcutChord& first = profile.shortcut1;
  const CopyShortcutChord& second = profile.shortcut2;
  // Without a first chord there is no shortcut, so a second chord left in the profile is neither
  // checked nor compared.
  if (first.isEmpty()) return std::nullopt;
  if (!first.primary && !first.shift && !first.alt) return "First shortcut chord requires at least one modifier";
  if (!isValidShortcutKey(first.key)) return "First shortcut contains an invalid key: " + first.key;
  // The second chord may come without a modifier, because the first one has already started the
  // sequence.
  if (!second.isEmpty() && !isValidShortcutKey(second.key))
    return "Second shortcut contains an invalid key: " + second.key;
  if (isReservedAppCopyChord(first)) return "Shortcut is reserved for an app command";

  const std::string firstText = first.serialize();
  const std::string secondText = second.serialize();
  for (const auto& other : others) {
    if (other.id == profile.id || other.shortcut1.isEmpty()) continue;
    // Profiles may share a first chord only when both go on to different second chords. With the
    // same first chord, seconds of 1 and 2 can live together; the same second is a duplicate, and
    // one profile without a second would leave it unclear whether the first chord is already
    // complete.
    if (other.shortcut1.serialize() != firstText) continue;
    if (other.shortcut2.serialize() == secondText) return "Shortcut already used by profile: " + other.name;
    if (second.isEmpty() != other.shortcut2.isEmpty()) return "First chord conflicts with profile: " + other.name;
  }
  return std::nullopt;
}

// Ensures exactly one default in the result. The first flagged profile keeps the flag and later
// ones lose it; when none is flagged, the front one gets it, so the order of the list matters.
std::vector<CopyProfile> applyCopyProfileDefaults(std::vector<CopyProfile> profiles) {
  if (profiles.empty()) return {builtinDefaultCopyProfile()};
  bool seen = false;
  for (auto& p : profiles) {
    if (!p.isDefault) continue;
    if (seen) p.isDefault = false;
    seen = true;
  }
  if (!seen) profiles.front().isDefault = true;
  return profiles;
}

// Newlines are normalised first, so the switch has a single form of line break to handle. Doubling
// the backslash keeps the round trip exact: a typed backslash followed by "n" is stored with two
// backslashes and comes back as the same two characters, not as a line feed.
std::string escapeCopyGlueForStorage(std::u16string_view text) {
  if (text.empty()) return {};
  std::u16string out;
  out.reserve(text.size() + 4);
  for (char16_t c : normalizeNewlines(text)) {
    switch (c) {
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\t': out += u"\\t"; break;
      default: out += c;
    }
  }
  return utf16ToUtf8Lenient(out);
}

// Reads more than escapeCopyGlueForStorage writes: besides line feed, tab and backslash it knows
// "s" for a space and numeric character codes. Whatever forms no complete escape is kept as it
// stands, so reading has no error case of its own.
std::u16string unescapeCopyGlue(std::string_view stored) {
  const std::u16string text = normalizeNewlines(utf8ToUtf16(stored));
  std::u16string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    // A backslash in last place has nothing to escape and is copied like any other character;
    // testing this first keeps the read of text[i + 1] in range.
    if (c != u'\\' || i + 1 == n) {
      out += c;
      ++i;
      continue;
    }
    const char16_t next = text[i + 1];
    if (next == u'n' || next == u't' || next == u's' || next == u'\\') {
      out += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u's' ? u' ' : u'\\';
      i += 2;
      continue;
    }
    if (next == u'#') {
      // Backslash, "#", decimal digits, ";": the character of that code.
      std::size_t j = i + 2;
      long long code = 0;
      bool inRange = true;
      while (j < n && text[j] >= u'0' && text[j] <= u'9') {
        // The code stops growing once it has passed 0x10FFFF, so a long row of digits cannot
        // overflow it. The digits are still consumed, to find the closing ";".
        if (code <= 0x10FFFF) code = code * 10 + (text[j] - u'0');
        if (code > 0x10FFFF) inRange = false;
        ++j;
      }
      // At least one digit and the ";" are required; otherwise only the backslash is copied below
      // and the rest is read as plain text. A code of 8230 gives U+2026.
      if (j > i + 2 && j < n && text[j] == u';') {
        // A code that names no character stays as written rather than making
        // the whole profile file unreadable.
        if (inRange && isScalarValue(code)) {
          appendCodePoint(out, static_cast<char32_t>(code));
        } else {
          // Copies everything from the backslash up to and including the ";", which is j + 1 - i
          // units.
          out.append(text, i, j + 1 - i);
        }
        i = j + 1;
        continue;
      }
    }
    // Any other backslash stays; the next character is read normally.
    out += c;
    ++i;
  }
  return out;
}

std::u16string resolveStoredGlue(const PlainValue* value) {
  const auto text = textForm(value);
  // A value without a text form and an empty text both give empty glue. fromMap therefore has to
  // test for an absent separator itself, before calling this.
  if (!text || text->empty()) return {};
  return unescapeCopyGlue(*text);
}

}  // namespace lumenar

// The three modifiers occupy separate low bits, so chords with the same key and different
// modifiers always get different hashes.
std::size_t std::hash<lumenar::CopyShortcutChord>::operator()(const lumenar::CopyShortcutChord& c) const noexcept {
  std::size_t seed = std::hash<std::string>{}(c.key);
  seed ^= (static_cast<std::size_t>(c.primary) << 0) | (static_cast<std::size_t>(c.shift) << 1) |
          (static_cast<std::size_t>(c.alt) << 2);
  return seed;
}

namespace lumenar {

namespace {

// Matches by prefix after lower-casing, so "fr", "FR" and "fr-CA" all count.
bool isFrenchTag(std::string_view languageTag) { return toLowerRoot(languageTag).starts_with("fr"); }

// The uid doubles as the sort order, and the single abbreviation is the only one the book has.
BibleBook previewBook(std::int64_t uid, std::string name, std::string abbreviation) {
  BibleBook book;
  book.uid = uid;
  book.name = std::move(name);
  book.abbreviations = {std::move(abbreviation)};
  book.sortOrder = uid;
  return book;
}

}  // namespace

// The uids must cover every book used by copyProfilePreviewVerses, since a citation of an unlisted
// book throws ArgumentError. Both languages list the same four uids: 19, 62, 16 and 60.
std::vector<BibleBook> copyProfilePreviewBooks(std::string_view languageTag) {
  if (isFrenchTag(languageTag)) {
    return {previewBook(19, "Psaumes", "Ps"), previewBook(62, "1 Jean", "1Jn"),
            previewBook(16, "N\xC3\xA9h\xC3\xA9mie", "N\xC3\xA9"), previewBook(60, "1 Pierre", "1P")};
  }
  return {previewBook(19, "Psalms", "Ps"), previewBook(62, "1 John", "1Jn"), previewBook(16, "Nehemiah", "Neh"),
          previewBook(60, "1 Peter", "1Pe")};
}

// The selection exercises the copy settings: 62:2:12 and 62:2:13 are consecutive and can merge,
// 62:2:15 follows after a gap, and 16:7:73 contains a line feed for the paragraph replacement to
// act on.
std::vector<CopyVerseOccurrence> copyProfilePreviewVerses(std::string_view languageTag) {
  if (isFrenchTag(languageTag)) {
    return {
        {19, 13, 5, u"Mais moi, j'ai confiance en ta bonté; mon cœur se réjouira de ton salut."},
        {62, 2, 12, u"Je vous écris, petits enfants, parce que vos péchés vous sont pardonnés à cause de son nom."},
        {62, 2, 13, u"Je vous écris, pères, parce que vous avez connu celui qui est dès le commencement."},
        {62, 2, 15, u"N'aimez pas le monde, ni les choses qui sont dans le monde."},
        {16, 7, 73,
         u"Les sacrificateurs et les Lévites, et les portiers, et les chantres, et ceux du peuple, et les "
         u"Néthiniens, et tout Israël, demeurèrent dans leurs villes.\n"
         u"Le septième mois arriva, et les enfants d'Israël étaient dans leurs villes."},
        {60, 3, 14, u"Mais si vous souffrez pour la justice, vous êtes heureux."},
    };
  }
  // Serves every tag that is not French. The references and their order match the French list, so
  // a preview groups alike in both languages.
  return {
      {19, 13, 5, u"But I have trusted in thy mercy; my heart shall rejoice in thy salvation."},
      {62, 2, 12, u"I write unto you, little children, because your sins are forgiven you for his name's sake."},
      {62, 2, 13, u"I write unto you, fathers, because ye have known him that is from the beginning."},
      {62, 2, 15, u"Love not the world, neither the things that are in the world."},
      {16, 7, 73,
       u"So the priests and the Levites, and the porters, and the singers, and some of the people, and the "
       u"Nethinims, and all Israel, dwelt in their cities.\n"
       u"And when the seventh month came, the children of Israel were in their cities."},
      {60, 3, 14, u"But and if ye suffer for righteousness' sake, happy are ye."},
  };
}

}  // namespace lumenar
