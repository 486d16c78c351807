#pragma once

// The ormax document container: a YAML front matter between two "---" fence
// lines, followed by a body whose syntax belongs to the document type.
//
//   ---
//   ormax:
//     type: "bible"
//     version: "2.0"
//   title: "..."
//   ---
//   body...
//
// The map under "ormax" is the header; every other top-level key is a field.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

// Every CR LF pair, then every remaining lone CR, becomes LF.
std::string normalizeOrmaxNewlines(std::string_view text);

// One parsed document. Copies share nested maps and lists (see PlainValue).
class OrmaxReader {
 public:
  OrmaxReader() = default;

  // Parses a document text. Throws OrmaxParseException for a missing fence,
  // YamlFormatException (a FormatException) for bad YAML, and
  // OrmaxValueTypeError when the front matter or its "ormax" value is not a map.
  static OrmaxReader parse(std::string_view text);
  // The same, taking over the text's buffer for the content.
  static OrmaxReader parse(std::string&& text);
  static OrmaxReader parse(const char* text) { return parse(std::string_view(text)); }

  // Reads the whole file, decodes it as strict UTF-8 and parses it.
  // std::filesystem::filesystem_error for a file that cannot be read, is no
  // regular file or holds more than 256 MiB; FormatException for malformed
  // UTF-8.
  static OrmaxReader fromFile(const std::filesystem::path& path);

  // A new document: header "type" = `type`, then "version" = the real 1.0;
  // the given fields; empty content.
  static OrmaxReader fromComponents(std::string type, PlainMap fields);

  PlainMap& header() { return header_; }
  const PlainMap& header() const { return header_; }
  PlainMap& fields() { return fields_; }
  const PlainMap& fields() const { return fields_; }

  const std::string& content() const { return content_; }
  // Stores the text with its line endings normalised to LF.
  void setContent(std::string_view text);

  // A top-level field whose empty list or empty map must still be written
  // (pruning would otherwise drop it). Null values are still dropped.
  void keepFieldWhenEmpty(std::string key);

  // The document text: "---", the front matter in the fixed written form,
  // "---", the content. Adds "version" = 1.0 to the header when it is absent
  // or null, and prunes header and fields in place (Ormax::cleanMapForYaml).
  std::string serialize();

  // Writes serialize() to the file as UTF-8 through a temporary file in the
  // same folder and a rename, so that a failed save never leaves a truncated
  // document. Creates no folders. Throws std::filesystem::filesystem_error.
  void save(const std::filesystem::path& path);

 private:
  PlainMap header_;
  PlainMap fields_;
  std::string content_;
  std::vector<std::string> keepWhenEmpty_;
};

// The base of every typed document: it wraps one reader and writes it back, so
// that header keys and fields it does not model survive a save.
class Ormax {
 public:
  explicit Ormax(OrmaxReader reader) : reader_(std::move(reader)) {}
  virtual ~Ormax() = default;
  Ormax(const Ormax&) = default;
  Ormax& operator=(const Ormax&) = default;
  Ormax(Ormax&&) = default;
  Ormax& operator=(Ormax&&) = default;

  OrmaxReader& reader() { return reader_; }
  const OrmaxReader& reader() const { return reader_; }

  // Writes the typed model back into the reader's fields and content.
  virtual void updateContent() = 0;

  // updateContent(), then the reader's save().
  void save(const std::filesystem::path& path);

  // Prunes in place: entries with null values go; maps are pruned recursively
  // and go when empty; lists go only when empty, and every map directly inside
  // a list is pruned but stays even when empty. Maps shared with other values
  // are copied before they are pruned, so that pruning never reaches data the
  // caller still holds.
  static void cleanMapForYaml(PlainMap& map);

 protected:
  OrmaxReader reader_;
};

// The header's "type" entry as text: empty when absent or null. A type that is
// present but not text throws OrmaxValueTypeError.
std::string ormaxHeaderType(const OrmaxReader& reader);

// Throws OrmaxTypeException "Expected ORMAX type <expected>" when the header's
// type differs from `expectedType` (see ormaxHeaderType for a non-text type).
void requireOrmaxType(const OrmaxReader& reader, std::string_view expectedType);

// "1.0" for null, empty or blank text, 1, 1.0 and 0.1 (as number or text);
// "2.0" for 2 and 2.0; nothing for anything else.
std::optional<std::string> tryNormalizeOrmaxBodyVersion(const PlainValue& value);

// tryNormalizeOrmaxBodyVersion, or OrmaxParseException
// "unsupported ormax.version: <value as read>".
std::string normalizeOrmaxBodyVersion(const PlainValue& value);

// Normalises the header's "version" (absent counts as null) and throws
// OrmaxParseException "unsupported version for this type" when the result is
// not one of `allowed`.
void requireOrmaxBodyVersion(const OrmaxReader& reader, std::initializer_list<std::string_view> allowed);

// The whole file decoded as strict UTF-8: std::filesystem::filesystem_error
// when it cannot be read (a pipe, a device, more than 256 MiB: see
// readRegularFileBytes), FormatException "Invalid UTF-8 (at offset N)." for
// malformed bytes.
std::string readOrmaxTextFile(const std::filesystem::path& path);

// Throws the FormatException above when `bytes` are not valid UTF-8; for
// decoding the result of readOrmaxFrontMatterPrefix.
void requireValidUtf8(std::string_view bytes);

// The bytes of the file from its start through the end of the closing fence
// line (its line ending included); the first chunk alone when the file does
// not start with a "---" line, all its bytes when it ends without a closing
// fence. Reads 8192-byte chunks, each byte looked at once, and stops at the
// closing fence, so classifying a folder never reads whole editions. Bounded
// whatever the file holds: OrmaxParseException when no closing fence comes
// within the first 4 MiB (also of a file that grows meanwhile), and
// std::filesystem::filesystem_error for a pipe or device, which is never read.
std::string readOrmaxFrontMatterPrefix(const std::filesystem::path& path);

}  // namespace lumenar
