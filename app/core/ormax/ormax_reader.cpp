#include "core/ormax/ormax_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/ormax/file_bytes.h"
#include "core/base/utf16.h"
#include "core/ormax/ormax_text.h"
#include "core/ormax/yaml_reader.h"
#include "core/ormax/yaml_writer.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPeekChunk = 8192;
// Real front matters take a few kilobytes; one that has not closed by here is
// not a document's, whatever follows.
constexpr std::size_t kMaxFrontMatterBytes = std::size_t{4} << 20;
// The factory editions take under 5 MB; a document of this size is none.
constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;

bool isKept(const std::vector<std::string>* keep, const std::string& key) {
  return keep && std::find(keep->begin(), keep->end(), key) != keep->end();
}

bool mapNeedsPruning(const PlainMap& map);

bool listNeedsPruning(const PlainList& list) {
  for (const auto& item : list)
    if (item.isMap() && mapNeedsPruning(item.asMap())) return true;
  return false;
}

bool mapNeedsPruning(const PlainMap& map) {
  for (const auto& [key, value] : map) {
    if (value.isNull()) return true;
    if (value.isMap() && (value.asMap().empty() || mapNeedsPruning(value.asMap()))) return true;
    if (value.isList() && (value.asList().empty() || listNeedsPruning(value.asList()))) return true;
  }
  return false;
}

// Gives the value a map or list of its own before it is changed in place.
void detach(PlainValue& value) {
  if (value.isMap() && value.mapPtr().use_count() > 1) value = PlainValue(PlainMap(value.asMap()));
  if (value.isList() && value.listPtr().use_count() > 1) value = PlainValue(PlainList(value.asList()));
}

void pruneMap(PlainMap& map, const std::vector<std::string>* keepWhenEmpty);

void pruneListMaps(PlainValue& listValue) {
  if (!listNeedsPruning(listValue.asList())) return;
  detach(listValue);
  for (auto& item : listValue.asList()) {
    if (!item.isMap() || !mapNeedsPruning(item.asMap())) continue;
    detach(item);
    pruneMap(item.asMap(), nullptr);
  }
}

void pruneMap(PlainMap& map, const std::vector<std::string>* keepWhenEmpty) {
  auto& entries = map.entries();
  for (auto it = entries.begin(); it != entries.end();) {
    PlainValue& value = it->second;
    const bool kept = isKept(keepWhenEmpty, it->first);
    bool remove = value.isNull();
    if (value.isMap()) {
      if (mapNeedsPruning(value.asMap())) {
        detach(value);
        pruneMap(value.asMap(), nullptr);
      }
      remove = value.asMap().empty() && !kept;
    } else if (value.isList()) {
      pruneListMaps(value);
      remove = value.asList().empty() && !kept;
    }
    it = remove ? entries.erase(it) : it + 1;
  }
}

// The length of the line ending at `at`: 1 for LF or a lone CR, 2 for CR LF,
// 0 for anything else, and -1 for a CR that ends bytes which may go on.
int lineEndingLength(std::string_view bytes, std::size_t at, bool more) {
  if (at >= bytes.size()) return 0;
  if (bytes[at] == '\n') return 1;
  if (bytes[at] != '\r') return 0;
  if (at + 1 < bytes.size()) return bytes[at + 1] == '\n' ? 2 : 1;
  return more ? -1 : 1;
}

// Where a search for the closing fence stands: the end (exclusive) of its
// line once found, else the first offset a later search must look at again.
struct FenceSearch {
  std::optional<std::size_t> end;
  std::size_t resumeAt = 0;
};

// Looks for the closing fence line from `from` on. Only the last few bytes
// may still be the start of a fence, so a search over a growing prefix
// resumes near its end and reads every byte once.
FenceSearch findClosingFence(std::string_view bytes, std::size_t from, bool more) {
  const std::size_t size = bytes.size();
  // "---", a CR and an LF: a candidate starting this far from the end is
  // decided by the bytes already there.
  const std::size_t undecidedTail = 5;
  const std::size_t resumeAt = std::max(from, size > undecidedTail ? size - undecidedTail : 0);
  for (std::size_t i = from; i < size; ++i) {
    i = bytes.find("---", i);
    if (i == std::string_view::npos || i + 3 >= size) break;
    if (bytes[i - 1] != '\n' && bytes[i - 1] != '\r') continue;
    const int n = lineEndingLength(bytes, i + 3, more);
    // A CR at the end of a full chunk may be the first half of CR LF.
    if (n < 0) break;
    if (n > 0) return {i + 3 + n, resumeAt};
  }
  return {std::nullopt, resumeAt};
}

// Reads until `want` bytes are appended or the file ends; returns the count.
std::size_t readChunk(int fd, const fs::path& path, std::string& out, std::size_t want) {
  std::size_t got = 0;
  char buf[kPeekChunk];
  while (got < want) {
    const ssize_t n = ::read(fd, buf, std::min(want - got, sizeof buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fs::filesystem_error("Cannot read file", path, std::error_code(errno, std::generic_category()));
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// normalizeOrmaxNewlines within the text's own buffer.
void normalizeOrmaxNewlinesInPlace(std::string& text) {
  std::size_t i = text.find('\r');
  if (i == std::string::npos) return;
  std::size_t out = i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r') {
      text[out++] = c;
      continue;
    }
    text[out++] = '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  text.resize(out);
}

}  // namespace

std::string normalizeOrmaxNewlines(std::string_view text) {
  // Most documents are written with LF only: one copy then.
  if (text.find('\r') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r') {
      out += c;
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

OrmaxReader OrmaxReader::parse(std::string_view input) { return parse(std::string(input)); }

OrmaxReader OrmaxReader::parse(std::string&& input) {
  // The text's own buffer becomes the content, so that a whole edition is
  // not copied once more.
  std::string text = std::move(input);
  normalizeOrmaxNewlinesInPlace(text);
  const std::size_t a = text.find("---\n");
  if (a == std::string::npos) throw OrmaxParseException("Document header opening tag not found.");
  const std::size_t b = text.find("\n---\n", a + 4);
  if (b == std::string::npos) throw OrmaxParseException("Document header closing tag not found.");

  // The YAML text keeps the LF that ends its last line: without it a literal
  // block at the end of the front matter would lose its final line feed.
  const std::string_view yaml(text.data() + a + 4, b + 1 - (a + 4));
  const int firstLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + a + 4, '\n'));
  PlainValue front = yamlToPlain(readYaml(yaml, firstLine));
  if (!front.isMap()) {
    throw OrmaxValueTypeError("The front matter must be a YAML mapping (got " + plainKindName(front) + ").");
  }

  OrmaxReader reader;
  for (auto& [key, value] : front.asMap().entries()) {
    if (key != "ormax") {
      reader.fields_.entries().emplace_back(key, std::move(value));
      continue;
    }
    if (value.isNull()) continue;
    if (!value.isMap()) {
      throw OrmaxValueTypeError("The front matter key \"ormax\" must hold a map (got " + plainKindName(value) +
                                ").");
    }
    reader.header_ = std::move(value.asMap());
  }
  text.erase(0, b + 5);
  reader.content_ = std::move(text);
  return reader;
}

OrmaxReader OrmaxReader::fromFile(const fs::path& path) { return parse(readOrmaxTextFile(path)); }

OrmaxReader OrmaxReader::fromComponents(std::string type, PlainMap fields) {
  OrmaxReader reader;
  reader.header_.set("type", PlainValue(std::move(type)));
  reader.header_.set("version", PlainValue(1.0));
  reader.fields_ = std::move(fields);
  return reader;
}

void OrmaxReader::setContent(std::string_view text) { content_ = normalizeOrmaxNewlines(text); }

void OrmaxReader::keepFieldWhenEmpty(std::string key) {
  if (std::find(keepWhenEmpty_.begin(), keepWhenEmpty_.end(), key) == keepWhenEmpty_.end()) {
    keepWhenEmpty_.push_back(std::move(key));
  }
}

std::string OrmaxReader::serialize() {
  const PlainValue* version = header_.find("version");
  if (!version || version->isNull()) header_.set("version", PlainValue(1.0));
  Ormax::cleanMapForYaml(header_);
  pruneMap(fields_, &keepWhenEmpty_);

  PlainMap top;
  top.entries().reserve(fields_.size() + 1);
  top.entries().emplace_back("ormax", PlainValue(header_));
  for (const auto& [key, value] : fields_) top.set(key, value);

  std::string text = "---\n";
  text += writeYamlMap(top);
  text += "---\n";
  text += content_;
  return normalizeOrmaxNewlines(text);
}

void OrmaxReader::save(const fs::path& path) { writeFileBytesAtomically(path, serialize()); }

void Ormax::save(const fs::path& path) {
  updateContent();
  reader_.save(path);
}

void Ormax::cleanMapForYaml(PlainMap& map) { pruneMap(map, nullptr); }

std::string ormaxHeaderType(const OrmaxReader& reader) {
  const PlainValue* type = reader.header().find("type");
  if (!type || type->isNull()) return {};
  if (!type->isText()) {
    throw OrmaxValueTypeError("ormax.type must be a string (got " + plainKindName(*type) + ").");
  }
  return type->asText();
}

void requireOrmaxType(const OrmaxReader& reader, std::string_view expectedType) {
  if (ormaxHeaderType(reader) != expectedType) {
    throw OrmaxTypeException("Expected ORMAX type " + std::string(expectedType));
  }
}

std::optional<std::string> tryNormalizeOrmaxBodyVersion(const PlainValue& value) {
  if (value.isNull()) return "1.0";
  if (value.isNumber()) {
    const double n = value.asNumber();
    if (n == 1.0 || n == 0.1) return "1.0";
    if (n == 2.0) return "2.0";
    return std::nullopt;
  }
  const std::string text = plainToText(value);
  const std::string_view t = trimOrmaxText(text);
  if (t.empty() || t == "1" || t == "1.0" || t == "0.1") return "1.0";
  if (t == "2" || t == "2.0") return "2.0";
  return std::nullopt;
}

std::string normalizeOrmaxBodyVersion(const PlainValue& value) {
  if (auto version = tryNormalizeOrmaxBodyVersion(value)) return *version;
  throw OrmaxParseException("unsupported ormax.version: " + plainToText(value));
}

void requireOrmaxBodyVersion(const OrmaxReader& reader, std::initializer_list<std::string_view> allowed) {
  const PlainValue* version = reader.header().find("version");
  const std::string normalized = normalizeOrmaxBodyVersion(version ? *version : PlainValue());
  if (std::find(allowed.begin(), allowed.end(), normalized) == allowed.end()) {
    throw OrmaxParseException("unsupported version for this type");
  }
}

void requireValidUtf8(std::string_view bytes) {
  if (const auto offset = findInvalidUtf8(bytes)) {
    throw FormatException("Invalid UTF-8 (at offset " + std::to_string(*offset) + ").");
  }
}

std::string readOrmaxTextFile(const fs::path& path) {
  std::string bytes = readRegularFileBytes(path, kMaxDocumentBytes);
  requireValidUtf8(bytes);
  return bytes;
}

std::string readOrmaxFrontMatterPrefix(const fs::path& path) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw fs::filesystem_error("Cannot open file", path, std::error_code(errno, std::generic_category()));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    throw fs::filesystem_error("Not a regular file", path, std::make_error_code(std::errc::invalid_argument));
  }
  std::string bytes;
  std::size_t from = 0;
  for (;;) {
    const std::size_t got = readChunk(fd, path, bytes, kPeekChunk);
    const bool more = got == kPeekChunk;
    if (from == 0) {
      // Not a front matter at all: the parse says so from these bytes.
      if (bytes.size() < 4 || bytes.compare(0, 3, "---") != 0) return bytes;
      const int opening = lineEndingLength(bytes, 3, more);
      if (opening == 0) return bytes;
      if (opening < 0) continue;
      from = 3 + static_cast<std::size_t>(opening);
    }
    const FenceSearch search = findClosingFence(bytes, from, more);
    if (search.end) {
      bytes.resize(*search.end);
      return bytes;
    }
    if (!more) return bytes;
    if (bytes.size() >= kMaxFrontMatterBytes) {
      throw OrmaxParseException("Document header not closed within " + std::to_string(kMaxFrontMatterBytes) +
                                " bytes.");
    }
    from = search.resumeAt;
  }
}

}  // namespace lumenar
