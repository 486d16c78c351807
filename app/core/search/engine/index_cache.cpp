#include "core/search/engine/index_cache.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <limits>
#include <optional>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/utf16.h"

namespace lumenar {

namespace {

constexpr char kLengthError[] = "token cache array must have length 3";
constexpr char kDictIndexError[] = "invalid dictIndex in token cache array";
constexpr char kOffsetsError[] = "invalid offsets in token cache array";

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

// An error found while reading, kept until the whole map has been seen so
// that the failures are reported in the order of the fields' meaning: the
// word list first, then the verses in order, then the edition key and version.
struct PendingError {
  bool typeError = false;
  std::string message;
};

class CacheReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CacheReader> {
 public:
  IndexCacheContent content;
  bool topIsObject = false;
  bool sawWords = false;
  bool sawVerses = false;
  bool sawAbbr = false;
  bool sawVersion = false;
  std::optional<PendingError> wordsError;
  std::optional<PendingError> versesError;
  std::optional<PendingError> keyError;

  bool StartObject() { return container(true); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return container(false); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  bool Key(const char* s, rapidjson::SizeType length, bool) {
    if (skip_ > 0 || depth_ != 1) return true;
    const std::string_view key(s, length);
    if (key == "sortedWords") {
      field_ = Field::words;
    } else if (key == "verses") {
      field_ = Field::verses;
    } else if (key == "bibleAbbr") {
      field_ = Field::abbr;
    } else if (key == "bibleVersion") {
      field_ = Field::version;
    } else {
      field_ = Field::other;
    }
    return true;
  }

  bool String(const char* s, rapidjson::SizeType length, bool) {
    if (skip_ > 0) return true;
    const std::string_view text(s, length);
    if (depth_ == 1) {
      if (field_ == Field::abbr) {
        sawAbbr = true;
        content.bibleAbbr = std::string(text);
      } else if (field_ == Field::version) {
        sawVersion = true;
        content.bibleVersion = std::string(text);
      } else {
        scalarAtTop();
      }
      return true;
    }
    if (depth_ == 2 && field_ == Field::words) {
      if (!wordsError) content.sortedWords.push_back(utf8ToUtf16(text));
      return true;
    }
    return scalarInside(std::nullopt);
  }

  bool Null() { return scalar(std::nullopt); }
  bool Bool(bool) { return scalar(std::nullopt); }
  bool Int(int i) { return scalar(static_cast<std::int64_t>(i)); }
  bool Uint(unsigned u) { return scalar(static_cast<std::int64_t>(u)); }
  bool Int64(std::int64_t i) { return scalar(i); }
  bool Uint64(std::uint64_t u) {
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return scalar(std::nullopt);
    return scalar(static_cast<std::int64_t>(u));
  }
  bool Double(double) { return scalar(std::nullopt); }

 private:
  enum class Field { none, words, verses, abbr, version, other };

  bool container(bool object) {
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    if (depth_ == 0) {
      topIsObject = object;
      if (!object) {
        skip_ = 1;
        return true;
      }
      depth_ = 1;
      return true;
    }
    if (depth_ == 1) {
      if (field_ == Field::words && !object) {
        sawWords = true;
        content.sortedWords.clear();
        wordsError.reset();
        depth_ = 2;
        return true;
      }
      if (field_ == Field::verses && !object) {
        sawVerses = true;
        content.verseStarts.clear();
        content.tokens.clear();
        versesError.reset();
        depth_ = 2;
        return true;
      }
      scalarAtTop();
      skip_ = 1;
      return true;
    }
    if (field_ == Field::words) {
      fail(wordsError, true, "sortedWords must hold only strings");
      skip_ = 1;
      return true;
    }
    // Inside "verses": depth 2 is the list of verses, 3 a verse, 4 a token.
    if (depth_ == 2) {
      if (object) {
        fail(versesError, true, "a verse of the index cache must be a list");
        skip_ = 1;
        return true;
      }
      content.verseStarts.push_back(static_cast<std::uint32_t>(content.tokens.size()));
      depth_ = 3;
      return true;
    }
    if (depth_ == 3) {
      if (object) {
        fail(versesError, true, "a token of the index cache must be a list");
        skip_ = 1;
        return true;
      }
      tokenLength_ = 0;
      tokenWord_.reset();
      tokenStart_.reset();
      tokenEnd_.reset();
      depth_ = 4;
      return true;
    }
    // A container inside a token counts as one element that is no integer.
    scalarInside(std::nullopt);
    skip_ = 1;
    return true;
  }

  bool close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (depth_ == 4) {
      finishToken();
      depth_ = 3;
    } else if (depth_ == 3) {
      depth_ = 2;
    } else if (depth_ == 2) {
      if (field_ == Field::verses) content.verseStarts.push_back(static_cast<std::uint32_t>(content.tokens.size()));
      depth_ = 1;
    } else if (depth_ == 1) {
      depth_ = 0;
    }
    return true;
  }

  bool scalar(std::optional<std::int64_t> value) {
    if (skip_ > 0) return true;
    if (depth_ == 1) {
      scalarAtTop();
      return true;
    }
    if (depth_ == 0) return true;  // a top level that is no object
    return scalarInside(value);
  }

  // A value at the top that is of the wrong kind for its key.
  void scalarAtTop() {
    switch (field_) {
      case Field::words:
        sawWords = true;
        fail(wordsError, true, "sortedWords must be a list");
        break;
      case Field::verses:
        sawVerses = true;
        fail(versesError, true, "verses must be a list");
        break;
      case Field::abbr:
        sawAbbr = true;
        fail(keyError, true, "bibleAbbr must be a string");
        break;
      case Field::version:
        sawVersion = true;
        fail(keyError, true, "bibleVersion must be a string");
        break;
      default:
        break;
    }
  }

  bool scalarInside(std::optional<std::int64_t> value) {
    if (field_ == Field::words) {
      fail(wordsError, true, "sortedWords must hold only strings");
      return true;
    }
    if (depth_ == 2) {
      fail(versesError, true, "a verse of the index cache must be a list");
    } else if (depth_ == 3) {
      fail(versesError, true, "a token of the index cache must be a list");
    } else if (depth_ == 4) {
      ++tokenLength_;
      if (tokenLength_ == 1) {
        tokenWord_ = value;
      } else if (tokenLength_ == 2) {
        tokenStart_ = value;
      } else if (tokenLength_ == 3) {
        tokenEnd_ = value;
      }
    }
    return true;
  }

  void finishToken() {
    if (versesError) return;
    if (tokenLength_ != 3) {
      fail(versesError, false, kLengthError);
      return;
    }
    if (!tokenWord_ || *tokenWord_ < 0 || *tokenWord_ > std::numeric_limits<std::uint32_t>::max()) {
      fail(versesError, false, kDictIndexError);
      return;
    }
    if (!tokenStart_ || !tokenEnd_) {
      fail(versesError, true, "token offsets in the index cache must be integers");
      return;
    }
    constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
    if (*tokenStart_ < 0 || *tokenEnd_ < 0 || *tokenStart_ > kMaxOffset || *tokenEnd_ > kMaxOffset) {
      fail(versesError, false, kOffsetsError);
      return;
    }
    content.tokens.push_back({static_cast<std::uint32_t>(*tokenWord_), static_cast<std::uint32_t>(*tokenStart_),
                              static_cast<std::uint32_t>(*tokenEnd_)});
  }

  static void fail(std::optional<PendingError>& slot, bool typeError, std::string message) {
    if (!slot) slot = PendingError{typeError, std::move(message)};
  }

  int depth_ = 0;
  int skip_ = 0;
  Field field_ = Field::none;
  int tokenLength_ = 0;
  std::optional<std::int64_t> tokenWord_;
  std::optional<std::int64_t> tokenStart_;
  std::optional<std::int64_t> tokenEnd_;
};

[[noreturn]] void raise(const PendingError& e) {
  if (e.typeError) throw IndexCacheTypeError(e.message);
  throw FormatException(e.message);
}

}  // namespace

std::string writeIndexCacheJson(const std::string& bibleAbbr, const std::string& bibleVersion,
                                const std::vector<std::u16string>& sortedWords,
                                const std::vector<std::uint32_t>& verseStarts,
                                const std::vector<StoredIndexToken>& tokens) {
  const std::size_t verseCount = verseStarts.empty() ? 0 : verseStarts.size() - 1;
  std::string out;
  out.reserve(64 + bibleAbbr.size() + bibleVersion.size() + tokens.size() * 16 + sortedWords.size() * 10);
  out += "{\"formatVersion\":";
  appendNumber(out, kIndexCacheFormatVersion);
  out += ",\"bibleAbbr\":";
  appendJsonString(out, bibleAbbr);
  out += ",\"bibleVersion\":";
  appendJsonString(out, bibleVersion);
  out += ",\"verseCount\":";
  appendNumber(out, verseCount);
  out += ",\"wordCount\":";
  appendNumber(out, sortedWords.size());
  out += ",\"verses\":[";
  for (std::size_t v = 0; v < verseCount; ++v) {
    if (v > 0) out.push_back(',');
    out.push_back('[');
    for (std::uint32_t t = verseStarts[v]; t < verseStarts[v + 1]; ++t) {
      if (t > verseStarts[v]) out.push_back(',');
      const StoredIndexToken& token = tokens[t];
      out.push_back('[');
      appendNumber(out, token.word);
      out.push_back(',');
      appendNumber(out, token.start);
      out.push_back(',');
      appendNumber(out, token.end);
      out.push_back(']');
    }
    out.push_back(']');
  }
  out += "],\"sortedWords\":[";
  for (std::size_t w = 0; w < sortedWords.size(); ++w) {
    if (w > 0) out.push_back(',');
    appendJsonString(out, utf16ToUtf8(sortedWords[w]));
  }
  out += "]}";
  return out;
}

IndexCacheContent readIndexCacheJson(std::string_view json) {
  CacheReader handler;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(json.data(), json.size());
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag>(stream, handler);
  if (result.IsError()) {
    throw FormatException(std::string("index cache is not valid JSON: ") +
                          rapidjson::GetParseError_En(result.Code()) + " at byte " +
                          std::to_string(result.Offset()));
  }
  // Only white space may follow the map.
  for (std::size_t i = stream.Tell(); i < json.size(); ++i) {
    const char c = json[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      throw FormatException("index cache is not valid JSON: text after the end at byte " + std::to_string(i));
    }
  }
  if (!handler.topIsObject) throw IndexCacheTypeError("the index cache must be a JSON object");

  IndexCacheContent& c = handler.content;
  if (!handler.sawWords) throw IndexCacheTypeError("the index cache has no sortedWords");
  if (handler.wordsError) raise(*handler.wordsError);
  // Look-ups search the word list by halves; a list out of order would
  // silently miss words, so it counts as a broken cache.
  for (std::size_t i = 1; i < c.sortedWords.size(); ++i) {
    if (!(c.sortedWords[i - 1] < c.sortedWords[i])) {
      throw FormatException("sortedWords must be in ascending order without repeats");
    }
  }

  if (!handler.sawVerses) throw IndexCacheTypeError("the index cache has no verses");
  // A token whose word lies beyond the list comes before any later fault.
  for (const StoredIndexToken& t : c.tokens) {
    if (t.word >= c.sortedWords.size()) throw FormatException(kDictIndexError);
  }
  if (handler.versesError) raise(*handler.versesError);
  if (c.verseStarts.empty()) c.verseStarts.push_back(0);

  if (!handler.sawAbbr) throw IndexCacheTypeError("the index cache has no bibleAbbr");
  if (!handler.sawVersion) throw IndexCacheTypeError("the index cache has no bibleVersion");
  if (handler.keyError) raise(*handler.keyError);
  return std::move(handler.content);
}

}  // namespace lumenar
