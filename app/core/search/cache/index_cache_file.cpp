/*
 * Saves an edition's search index to a cache file and brings it back, joined to the verse texts of
 * the edition it was made from. A load reads the file whole, surveys its bytes on the way, decodes
 * it, then compares the header with the edition's key, version and verse count, and compares the
 * texts' fingerprint last. Reading the file and laying out the texts need nothing from each other,
 * so the join functions accept either part ready-made. Fingerprints taken from index inputs, from
 * the edition or during layout must feed the hash the same values in the same order. Reading turns
 * failures into an empty result, while writing lets exceptions through.
 */
#include "core/search/cache/index_cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>

#include "core/base/prefault.h"
#include "core/bible_catalog/verse_key.h"
#include "core/ormax/file_bytes.h"
#include "core/search/cache/index_cache_reader.h"
#include "core/search/cache/index_cache_writer.h"

namespace lumenar {
namespace {

// A header whose "verses" key does not lie wholly within this many bytes counts as not fresh.
constexpr std::size_t kFreshnessPrefixBytes = 4096;
// Longest file-name stem kept as it stands; longer keys are cut and hashed so
// that the name fits every file system's 255-byte limit.
constexpr std::size_t kMaxStemBytes = 200;
// A shortened stem takes at most 180 + 1 + 16 = 197 bytes ("~" and 16 hex digits), so it stays
// within kMaxStemBytes.
constexpr std::size_t kKeptStemBytes = 180;
constexpr char kVersesKey[] = "\"verses\"";

// A 64-bit hash fed eight bytes at a time. It guards against accidents (an
// edition corrected in place), not against forgery.
class Fingerprint {
 public:
  // The state carries over from call to call, so the order of the values counts as well as the
  // values themselves.
  void add(std::uint64_t value) {
    hash_ = (hash_ ^ value) * 0x9E3779B97F4A7C15ULL;
    // Multiplying carries a change only towards the higher bits; this brings the high bits back
    // down, so that the next value meets a mixed low half.
    hash_ ^= hash_ >> 29;
  }
  void addUnits(std::u16string_view text) {
    // The length goes in first, so that moving characters from one verse to the next changes the
    // hash, and trailing NUL units count too.
    add(text.size());
    std::size_t i = 0;
    // Four 16-bit units make one 64-bit word. Six units give the length 6, one word for units 0 to
    // 3, then a rest of unit 4 in the low 16 bits and unit 5 above it.
    for (; i + 4 <= text.size(); i += 4) {
      std::uint64_t word;
      // memcpy because the text need not be aligned for a 64-bit read.
      std::memcpy(&word, text.data() + i, sizeof word);
      add(word);
    }
    std::uint64_t rest = 0;
    for (std::size_t shift = 0; i < text.size(); ++i, shift += 16) rest |= std::uint64_t{text[i]} << shift;
    add(rest);
  }
  void addBytes(std::string_view text) {
    add(text.size());
    // Taken as unsigned, so that bytes from 0x80 up are not sign-extended on platforms where char
    // is signed.
    for (unsigned char c : text) add(c);
  }
  void addVerse(std::int64_t book, std::int64_t chapter, std::int64_t verse, std::u16string_view text) {
    add(static_cast<std::uint64_t>(book));
    add(static_cast<std::uint64_t>(chapter));
    add(static_cast<std::uint64_t>(verse));
    addUnits(text);
  }
  // Fixed width with leading zeros kept: the lowest four bits become the last digit. Fingerprints
  // are compared as strings, so the form must not vary.
  std::string hex() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[static_cast<std::size_t>(15 - i)] = kHex[(hash_ >> (4 * i)) & 0xF];
    return out;
  }

 private:
  // Changing this value, the multiplier or the shift changes the fingerprints, so files that name
  // an older one no longer match their edition. Names of shortened keys change as well.
  std::uint64_t hash_ = 0x6C756D656E617231ULL;
};

// A file's bytes in one uninitialised buffer: an index cache is read whole,
// not copied through a small buffer into a string that grows.
struct FileBuffer {
  std::unique_ptr<char[]> bytes;
  // Bytes filled so far; what the buffer holds beyond them is uninitialised and must not be read.
  std::size_t size = 0;

  std::string_view view() const { return {bytes.get(), size}; }
};

// Read calls take this much at most, so that each piece is still in the
// processor's cache when `onRead` looks at it.
constexpr std::size_t kReadPieceBytes = 256 * 1024;

// The whole file; after each read call, `onRead` gets the bytes read so far
// and where the new ones begin.
template <class OnRead>
std::optional<FileBuffer> readWholeFile(const std::filesystem::path& path, OnRead&& onRead) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  FileBuffer out;
  // One byte more than the file's size, so that reaching the end needs no second pass.
  std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096;
  out.bytes = std::make_unique_for_overwrite<char[]>(capacity);
  prefaultForWriting(out.bytes.get(), capacity);
  while (true) {
    // Room must be made before reading: a read of zero bytes returns 0, which the loop would take
    // for the end of the file.
    if (out.size == capacity) {
      // The file grew while it was read.
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::memcpy(larger.get(), out.bytes.get(), out.size);
      out.bytes = std::move(larger);
      capacity *= 2;
    }
    const ssize_t n = ::read(fd, out.bytes.get() + out.size, std::min(capacity - out.size, kReadPieceBytes));
    // A signal came before any byte was read, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    const std::size_t from = out.size;
    out.size += static_cast<std::size_t>(n);
    // Growing moves the bytes to another buffer, so the callback must not keep a view from an
    // earlier call.
    onRead(out.view(), from);
  }
  ::close(fd);
  return out;
}

// A cache file's survey (see CacheTextSurvey), taken as its bytes arrive in
// read calls of any length.
class SurveyOnTheWay {
 public:
  // Calls must follow one another without gaps, each beginning where the last one ended. A read
  // may straddle two pieces: bytes 200000 to 299999 count up to 262143 in openings[0] and from
  // 262144 on in openings[1].
  void add(std::string_view readSoFar, std::size_t from) {
    const std::size_t piece = survey_.pieceBytes;
    for (std::size_t at = from; at < readSoFar.size();) {
      const std::size_t index = at / piece;
      const std::size_t upTo = std::min(readSoFar.size(), (index + 1) * piece);
      if (survey_.openings.size() <= index) survey_.openings.resize(index + 1, 0);
      // The byte before the stretch goes along, so that a token cut by a read or piece boundary
      // can be told from one that begins there. The start of the file has none and passes NUL.
      survey_.openings[index] += countTokenOpenings(readSoFar.substr(at, upTo - at), at > 0 ? readSoFar[at - 1] : '\0');
      at = upTo;
    }
  }
  const CacheTextSurvey& survey() const { return survey_; }

 private:
  CacheTextSurvey survey_{kReadPieceBytes, {}};
};

void appendDecimal(std::string& out, std::int64_t value) {
  // The longest value, the lowest 64-bit number, takes 20 characters with its sign, so the
  // conversion cannot run out of room.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// Bytes from 0x80 up pass, which leaves UTF-8 names readable. "%" does not, so a "%" in a stem
// always begins an escape; the cut in cacheFileStem relies on that.
bool isPlainStemByte(unsigned char c) {
  return c >= 0x20 && c != 0x7F && c != '/' && c != '\\' && c != '%';
}

// "/" (0x2F) becomes "%2F".
void appendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0xF]);
}

// The file-name stem of an edition key.
std::string cacheFileStem(std::string_view key) {
  std::string stem;
  stem.reserve(key.size());
  for (char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    if (isPlainStemByte(c)) {
      stem.push_back(ch);
    } else {
      appendEscaped(stem, c);
    }
  }
  // One ".." anywhere escapes each dot of the stem: "a..b.c" becomes "a%2E%2Eb%2Ec", while "a.b"
  // stays. Only dots are touched, so escapes already written are not escaped again.
  if (stem.find("..") != std::string::npos) {
    std::string dotted;
    for (char ch : stem) {
      if (ch == '.') {
        appendEscaped(dotted, '.');
      } else {
        dotted.push_back(ch);
      }
    }
    stem = std::move(dotted);
  }
  if (stem.size() > kMaxStemBytes) {
    std::size_t cut = kKeptStemBytes;
    // Never split an escape or a UTF-8 sequence.
    while (cut > 0 && ((static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)) --cut;
    // An escape at bytes 179 to 181 has only its "%" before a cut at 180, so the cut moves to 179.
    // One at 178 to 180 is caught by the next line and moves it to 178.
    if (cut >= 1 && stem[cut - 1] == '%') cut -= 1;
    if (cut >= 2 && stem[cut - 2] == '%') cut -= 2;
    Fingerprint hash;
    // The whole key is hashed, not the cut stem, so long keys that share their first 180 bytes
    // still get different names.
    hash.addBytes(key);
    stem = stem.substr(0, cut) + "~" + hash.hex();
  }
  return stem;
}

}  // namespace

std::string searchIndexCachePath(std::string_view cacheRoot, std::string_view editionKey) {
  std::string path(cacheRoot);
  path += '/';
  path += cacheFileStem(editionKey);
  path += ".v";
  char digits[8];
  // The format version is part of the name, so a new format looks for a new file instead of
  // opening the old one.
  const auto written = std::to_chars(digits, digits + sizeof digits, kIndexCacheFormatVersion);
  path.append(digits, written.ptr);
  path += ".json";
  return path;
}

std::string verseTextFingerprint(const std::vector<VerseInput>& inputs) {
  Fingerprint hash;
  hash.add(inputs.size());
  for (const VerseInput& input : inputs) {
    // Hashed as three numbers, as the edition's form does, so that both agree. A ref that does not
    // parse counts by its bytes. Inputs are not sorted here: another order gives another value.
    if (const auto ref = parseVerseReference(input.ref)) {
      hash.addVerse(ref->book, ref->chapter, ref->verse, input.text);
    } else {
      hash.addBytes(input.ref);
      hash.addUnits(input.text);
    }
  }
  return hash.hex();
}

std::string verseTextFingerprint(const OrmaxBible& edition) {
  Fingerprint hash;
  const auto& verses = edition.allVerses();
  hash.add(verses.size());
  for (const Verse& verse : verses) hash.addVerse(verse.book, verse.chapter, verse.verse, verse.text);
  return hash.hex();
}

std::vector<VerseInput> verseInputsFromBible(const OrmaxBible& edition) {
  const auto& verses = edition.allVerses();
  std::vector<VerseInput> inputs;
  inputs.reserve(verses.size());
  for (std::size_t i = 0; i < verses.size(); ++i) {
    const Verse& verse = verses[i];
    // The id is the verse's position in allVerses().
    inputs.push_back({static_cast<int>(i), verseReferenceText(verse.book, verse.chapter, verse.verse), verse.text});
  }
  return inputs;
}

std::optional<IndexCacheHeader> parseCacheHeaderPrefix(std::string_view text) {
  // A hit shows only that the key's text occurs; readIndexCacheHeader judges what stands before
  // it.
  if (text.find(kVersesKey) == std::string_view::npos) return std::nullopt;
  return readIndexCacheHeader(text);
}

void writeIndexCache(const std::filesystem::path& file, const EditionIndex& index, std::string_view textFingerprint) {
  std::filesystem::create_directories(file.parent_path());
  writeFileBytesAtomically(file, writeIndexCacheJson(index, textFingerprint));
}

std::optional<IndexCacheContent> readStoredIndexCacheFile(const std::filesystem::path& file, CacheDecodeHelp* help) {
  // The reader lets the lent thread go once it is done with it; every other
  // way out lets it go here.
  struct Release {
    CacheDecodeHelp* help;
    ~Release() {
      // Null when no thread was lent. After a successful read this is a second close, following
      // the reader's own, so close() must bear being called twice.
      if (help) help->close();
    }
  } release{help};
  try {
    std::error_code error;
    // The error_code form reports a missing file without throwing. Pipes and the like are refused
    // before open, which could block on them.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    SurveyOnTheWay survey;
    const std::optional<FileBuffer> bytes =
        readWholeFile(file, [&](std::string_view readSoFar, std::size_t from) { survey.add(readSoFar, from); });
    if (!bytes) return std::nullopt;
    // The reader checks every token and the word order.
    return readIndexCache(bytes->view(), &survey.survey(), help);
  } catch (...) {
    // Whatever is wrong with the file, the index is built again.
    return std::nullopt;
  }
}

std::optional<ParsedIndexCache> readIndexCacheFile(const std::filesystem::path& file, CacheDecodeHelp* help) {
  std::optional<IndexCacheContent> content = readStoredIndexCacheFile(file, help);
  if (!content) return std::nullopt;
  // Building the index from its stored form can throw as well, and this lies outside the other
  // function's try block.
  try {
    return ParsedIndexCache{std::move(content->header), EditionIndex::fromStored(std::move(content->index))};
  } catch (...) {
    return std::nullopt;
  }
}

namespace {

// Whether a file's header and the number of verses it holds name this
// edition. The fingerprint is compared later; any other one here would do.
bool fitsEdition(const IndexCacheHeader& header, std::size_t fileVerses, std::string_view editionKey,
                 std::string_view version, std::int64_t verseCount) {
  // The header's own fingerprint is passed back to it, so that comparison always holds and only
  // format, key, version and verse count decide. The count must match both in the header and in
  // the verses really held.
  return isCacheValid(editionKey, version, header, verseCount, header.textFingerprint.value_or("")) &&
         static_cast<std::int64_t>(fileVerses) == verseCount;
}

// A file written before fingerprints names no texts, so it names no others.
bool namesOtherTexts(const std::optional<std::string>& fileFingerprint, std::string_view textFingerprint) {
  return fileFingerprint && *fileFingerprint != textFingerprint;
}

}  // namespace

std::optional<LoadedIndexCache> acceptIndexCache(ParsedIndexCache parsed, std::string_view editionKey,
                                                 std::string_view version, std::int64_t verseCount) {
  IndexCacheHeader& header = parsed.header;
  // Runs before anything is moved out of the parsed file.
  if (!fitsEdition(header, parsed.index.verseCount(), editionKey, version, verseCount)) return std::nullopt;
  return LoadedIndexCache{std::move(parsed.index), std::move(header.textFingerprint)};
}

std::optional<LoadedIndexCache> tryReadIndexCache(std::string_view editionKey, std::string_view version,
                                                  const std::filesystem::path& file, std::int64_t verseCount) {
  std::optional<ParsedIndexCache> parsed = readIndexCacheFile(file);
  if (!parsed) return std::nullopt;
  return acceptIndexCache(std::move(*parsed), editionKey, version, verseCount);
}

std::optional<EditionIndex> tryLoadIndexCache(std::string_view editionKey, std::string_view version,
                                              const std::filesystem::path& file, std::int64_t verseCount,
                                              std::string_view textFingerprint) {
  auto loaded = tryReadIndexCache(editionKey, version, file, verseCount);
  if (!loaded || namesOtherTexts(loaded->textFingerprint, textFingerprint)) return std::nullopt;
  // A member of a local optional is not moved implicitly on return; without std::move the index
  // would be copied.
  return std::move(loaded->index);
}

bool isDiskCacheFresh(std::string_view editionKey, std::string_view version, const std::filesystem::path& file,
                      std::int64_t verseCount, std::string_view textFingerprint) {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string prefix(kFreshnessPrefixBytes, '\0');
    in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    // A file shorter than the prefix makes read() fail but still delivers its bytes. Cutting to
    // gcount() keeps the NUL filling away from the header reader: a 900-byte file leaves 900.
    prefix.resize(static_cast<std::size_t>(in.gcount()));
    if (prefix.empty()) return false;
    const auto header = parseCacheHeaderPrefix(prefix);
    // True speaks for the header alone; the verses behind it are not looked at.
    return header && isCacheValid(editionKey, version, *header, verseCount, textFingerprint);
  } catch (...) {
    return false;
  }
}

VerseTextBlock verseTextBlockOf(const OrmaxBible& edition, std::string* fingerprint,
                                std::shared_ptr<const void> textOwner) {
  const auto& verses = edition.allVerses();
  // A first pass adds up the text lengths, so that the block can reserve once.
  std::size_t units = 0;
  for (const Verse& verse : verses) units += verse.text.size();
  VerseTextBlock block(std::move(textOwner));
  // Most "<book>:<chapter>:<verse>" take under 10 bytes.
  block.reserve(verses.size(), units, verses.size() * 10);
  Fingerprint hash;
  // The count, then each verse, exactly as in verseTextFingerprint(edition); a change to one must
  // be made in the other.
  hash.add(verses.size());
  std::string ref;
  for (const Verse& verse : verses) {
    // Book 43, chapter 3, verse 16 gives "43:3:16". The one string is reused for the whole
    // edition.
    ref.clear();
    appendDecimal(ref, verse.book);
    ref.push_back(':');
    appendDecimal(ref, verse.chapter);
    ref.push_back(':');
    appendDecimal(ref, verse.verse);
    block.append(ref, verse.text);
    // The text just laid out is still in the cache: one pass over the
    // edition's memory.
    if (fingerprint) hash.addVerse(verse.book, verse.chapter, verse.verse, block.text(block.size() - 1));
  }
  if (fingerprint) *fingerprint = hash.hex();
  return block;
}

std::optional<EditionIndex> hydrateIndexFromBible(const EditionIndex& index, const OrmaxBible& edition) {
  // Checked first, so that a mismatch does not cost laying out the whole edition. No fingerprint
  // is compared on this path.
  if (edition.allVerses().size() != index.verseCount()) return std::nullopt;
  return index.withVerseTexts(verseTextBlockOf(edition));
}

std::optional<EditionIndex> hydrateLoadedIndex(const LoadedIndexCache& loaded, VerseTextBlock texts,
                                               std::string_view textFingerprint) {
  // The fingerprint must be that of `texts`; it is not worked out again here.
  if (namesOtherTexts(loaded.textFingerprint, textFingerprint)) return std::nullopt;
  return loaded.index.withVerseTexts(std::move(texts));
}

LaidOutVerseTexts layOutVerseTexts(const OrmaxBible& edition, const std::optional<std::string>& knownFingerprint,
                                   std::shared_ptr<const void> textOwner) {
  LaidOutVerseTexts laidOut;
  if (knownFingerprint) {
    // Taken as given, with no hashing of the texts, so it must come from this edition in its
    // present state.
    laidOut.fingerprint = *knownFingerprint;
    laidOut.texts = verseTextBlockOf(edition, nullptr, std::move(textOwner));
  } else {
    laidOut.texts = verseTextBlockOf(edition, &laidOut.fingerprint, std::move(textOwner));
  }
  return laidOut;
}

namespace {

JoinedIndexCache joinLaidOut(const LoadedIndexCache& loaded, LaidOutVerseTexts texts) {
  JoinedIndexCache joined;
  // Moved before the join, which reads it from its new place. It is returned even when the join
  // yields no index, so the caller need not hash the texts again.
  joined.fingerprint = std::move(texts.fingerprint);
  joined.index = hydrateLoadedIndex(loaded, std::move(texts.texts), joined.fingerprint);
  return joined;
}

std::optional<LoadedIndexCache> acceptForEdition(ParsedIndexCache parsed, const OrmaxBible& edition) {
  return acceptIndexCache(std::move(parsed), edition.meta().editionKey(), edition.meta().version,
                          static_cast<std::int64_t>(edition.allVerses().size()));
}

}  // namespace

JoinedIndexCache joinIndexCache(const LoadedIndexCache& loaded, const OrmaxBible& edition,
                                const std::optional<std::string>& knownFingerprint,
                                std::shared_ptr<const void> textOwner) {
  return joinLaidOut(loaded, layOutVerseTexts(edition, knownFingerprint, std::move(textOwner)));
}

JoinedIndexCache joinParsedIndexCache(ParsedIndexCache parsed, const OrmaxBible& edition,
                                      const std::optional<std::string>& knownFingerprint,
                                      std::shared_ptr<const void> textOwner) {
  const std::optional<LoadedIndexCache> loaded = acceptForEdition(std::move(parsed), edition);
  // Leaves the fingerprint empty too, as the texts were never laid out. A fingerprint without an
  // index means that the file fitted the edition but could not be joined to its texts.
  if (!loaded) return {};
  return joinIndexCache(*loaded, edition, knownFingerprint, std::move(textOwner));
}

JoinedIndexCache joinParsedIndexCache(ParsedIndexCache parsed, const OrmaxBible& edition, LaidOutVerseTexts texts) {
  const std::optional<LoadedIndexCache> loaded = acceptForEdition(std::move(parsed), edition);
  if (!loaded) return {};
  return joinLaidOut(*loaded, std::move(texts));
}

JoinedIndexCache joinStoredIndexCache(IndexCacheContent content, const OrmaxBible& edition, LaidOutVerseTexts texts) {
  const StoredIndex& stored = content.index;
  // The starts hold one entry more than there are verses: four starts mean three verses. The test
  // for empty keeps the unsigned 0 - 1 from wrapping to a huge count.
  const std::size_t fileVerses = stored.verseStarts.empty() ? 0 : stored.verseStarts.size() - 1;
  if (!fitsEdition(content.header, fileVerses, edition.meta().editionKey(), edition.meta().version,
                   static_cast<std::int64_t>(edition.allVerses().size()))) {
    return {};
  }
  JoinedIndexCache joined;
  joined.fingerprint = std::move(texts.fingerprint);
  // Compared before the index is built, so a file of other texts costs no building; the caller
  // still gets the fingerprint.
  if (namesOtherTexts(content.header.textFingerprint, joined.fingerprint)) return joined;
  joined.index = EditionIndex::fromStoredWithTexts(std::move(content.index), std::move(texts.texts));
  return joined;
}

}  // namespace lumenar
