/*
 * Turns response bytes into UTF-8 text and, for JSON, into a parsed value. The content type is
 * split into a media type and a charset, charsetOf() maps these to one of three decoders, and
 * parseJsonBody() parses only text that has passed through the decoder. Bad bytes, bad JSON and
 * too deep nesting all leave as FormatException, so callers have one type to catch.
 */
#include "core/modules/https/http_body_text.h"

#include <optional>

#include "core/base/error.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

enum class Charset { utf8, ascii, latin1 };

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

struct MediaType {
  std::string type;
  std::optional<std::string> charset;
};

// Splits at semicolons: the first piece is the type, and of the others only "charset" counts, the
// last one winning. `Text/HTML; Charset="UTF-8"` gives "text/html" and "utf-8". An empty header
// gives an empty type and no charset, which charsetOf() takes as Latin-1.
MediaType parseContentType(std::string_view header) {
  MediaType media;
  std::size_t from = 0;
  bool first = true;
  while (from <= header.size()) {
    const std::size_t semicolon = header.find(';', from);
    const std::string_view piece = trimBlanks(
        header.substr(from, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - from));
    if (first) {
      media.type = lowerAscii(piece);
      first = false;
    } else if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
      if (lowerAscii(trimBlanks(piece.substr(0, equals))) == "charset") {
        std::string_view value = trimBlanks(piece.substr(equals + 1));
        // The size check keeps a lone quote mark from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        media.charset = lowerAscii(value);
      }
    }
    if (semicolon == std::string_view::npos) break;
    from = semicolon + 1;
  }
  return media;
}

Charset charsetOf(const MediaType& media) {
  if (!media.charset) return media.type == "application/json" ? Charset::utf8 : Charset::latin1;
  if (*media.charset == "utf-8" || *media.charset == "utf8") return Charset::utf8;
  if (*media.charset == "us-ascii" || *media.charset == "ascii") return Charset::ascii;
  return Charset::latin1;
}

// Latin-1 bytes equal the first 256 code points, so those from 0x80 up take two UTF-8 bytes: 0xE9
// becomes 0xC3 0xA9. The result can be up to twice as long as the input.
std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// Far deeper than a catalog or a manifest nests; a body that goes further
// would only serve to exhaust the stack of the code that walks or copies the
// decoded value.
constexpr int kMaxJsonNesting = 256;

}  // namespace

std::string httpBodyText(std::string_view contentType, std::string_view body) {
  switch (charsetOf(parseContentType(contentType))) {
    case Charset::utf8:
      if (auto offset = findInvalidUtf8(body)) {
        throw FormatException("Invalid UTF-8 (at offset " + std::to_string(*offset) + ").");
      }
      return std::string(body);
    case Charset::ascii:
      for (std::size_t i = 0; i < body.size(); ++i) {
        if (static_cast<unsigned char>(body[i]) >= 0x80) {
          throw FormatException("Invalid US-ASCII (at offset " + std::to_string(i) + ").");
        }
      }
      return std::string(body);
    case Charset::latin1:
      return latin1ToUtf8(body);
  }
  return std::string(body);
}

nlohmann::json parseJsonBody(std::string_view contentType, std::string_view body) {
  const std::string text = httpBodyText(contentType, body);
  const nlohmann::json::parser_callback_t limitNesting = [](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    // The outermost array or object arrives with depth 0, so 256 levels pass and the 257th throws.
    if (opens && depth >= kMaxJsonNesting) {
      // This is no nlohmann exception, so it passes the catch below with its own message.
      throw FormatException("JSON nests deeper than " + std::to_string(kMaxJsonNesting) + " levels.");
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, limitNesting);
  } catch (const nlohmann::json::exception& error) {
    // Not only syntax errors: a number that no double holds, such as
    // 1E400, fails as out_of_range, and it is just as much the body's fault.
    throw FormatException(error.what());
  }
}

}  // namespace lumenar
