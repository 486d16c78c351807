/*
 * Builds the JSON text of an edition index in a single string that every helper appends to, so no
 * document tree is needed. The header values go in first, then the verses, then the word list.
 * Each helper adds one complete JSON value, and the loop that writes a list puts the commas
 * between its values.
 */
#include "core/search/cache/index_cache_writer.h"

#include <charconv>
#include <cstdint>

#include "core/base/utf16.h"
#include "core/search/cache/index_cache_format.h"

namespace lumenar {

namespace {

// The largest 64-bit value has 20 digits, so the buffer of 24 always suffices and the error code
// of to_chars needs no check.
void appendNumber(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, r.ptr);
}

// Escapes as a standard compact JSON encoder does: quote, backslash and
// control characters; everything else passes as UTF-8.
void appendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters in the test below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void appendToken(std::string& out, const StoredIndexToken& token) {
  out.push_back('[');
  appendNumber(out, token.word);
  out.push_back(',');
  appendNumber(out, token.start);
  out.push_back(',');
  appendNumber(out, token.end);
  out.push_back(']');
}

void appendVerses(std::string& out, const EditionIndex& index) {
  out.push_back('[');
  for (std::size_t v = 0; v < index.verseCount(); ++v) {
    if (v > 0) out.push_back(',');
    // A verse without tokens still writes [], which keeps list positions equal to verse numbers.
    out.push_back('[');
    bool first = true;
    for (const StoredIndexToken& token : index.storedTokens(v)) {
      if (!first) out.push_back(',');
      first = false;
      appendToken(out, token);
    }
    out.push_back(']');
  }
  out.push_back(']');
}

void appendWords(std::string& out, const std::vector<std::u16string>& words) {
  out.push_back('[');
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (w > 0) out.push_back(',');
    appendJsonString(out, utf16ToUtf8(words[w]));
  }
  out.push_back(']');
}

}  // namespace

std::string writeIndexCacheJson(const EditionIndex& index, std::optional<std::string_view> textFingerprint) {
  const std::vector<std::u16string>& words = index.sortedWords();
  std::string out;
  // Only an estimate: "[12345,100,107]," takes 16 bytes, and longer tokens merely make the string
  // grow.
  out.reserve(96 + index.bibleAbbr().size() + index.bibleVersion().size() + index.tokenCount() * 16 +
              words.size() * 10);
  out += "{\"formatVersion\":";
  appendNumber(out, kIndexCacheFormatVersion);
  out += ",\"bibleAbbr\":";
  appendJsonString(out, index.bibleAbbr());
  out += ",\"bibleVersion\":";
  appendJsonString(out, index.bibleVersion());
  out += ",\"verseCount\":";
  appendNumber(out, index.verseCount());
  out += ",\"wordCount\":";
  appendNumber(out, words.size());
  // Without a fingerprint the key is left out; an empty one is still written, as "".
  if (textFingerprint) {
    out += ",\"textFingerprint\":";
    appendJsonString(out, *textFingerprint);
  }
  out += ",\"verses\":";
  appendVerses(out, index);
  out += ",\"sortedWords\":";
  appendWords(out, words);
  out += '}';
  return out;
}

}  // namespace lumenar
