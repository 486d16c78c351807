/*
 * Inflates gzip data in 64 KiB chunks into one string, under a size cap, and hands it out only
 * after a UTF-8 check. The loop feeds input, inflates, checks the cap, appends and then acts on
 * zlib's status. Members that follow one another are joined into the same text.
 */
#include "core/modules/gzip_helpers.h"

#include <zlib.h>

#include <array>

#include "core/base/error.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

namespace {

// zlib's stream, ended whatever happens.
class Inflater {
 public:
  Inflater() {
    // 16 + MAX_WBITS: gzip members only, no raw or zlib streams.
    if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw FormatException("Invalid gzip data: zlib did not start");
  }
  // zlib's internal state points back at its z_stream, so a copied one would not work.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() { inflateEnd(&stream_); }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

[[noreturn]] void invalid(const z_stream& stream, const char* fallback) {
  throw FormatException(std::string("Invalid gzip data: ") + (stream.msg != nullptr ? stream.msg : fallback));
}

}  // namespace

std::string ModuleGzip::decompressUtf8(std::string_view bytes, std::int64_t maxBytes) {
  if (bytes.empty()) throw FormatException("Invalid gzip data: empty input");
  Inflater inflater;
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  std::string text;
  std::array<char, 64 * 1024> chunk{};
  std::size_t remaining = bytes.size();
  bool memberEnded = false;
  // next_in is set once, before the loop: inflate advances it, and the slices lie one after
  // another in `bytes`.
  while (true) {
    // zlib counts its input in uInt; feed huge inputs in slices.
    if (stream.avail_in == 0 && remaining > 0) {
      const std::size_t slice = std::min<std::size_t>(remaining, 1u << 30);
      stream.avail_in = static_cast<uInt>(slice);
      remaining -= slice;
    }
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    // Checked before appending, so `text` never grows past the cap, which counts all members
    // together. With a cap of 100000, a first chunk of 65536 passes and a second full one throws.
    if (static_cast<std::int64_t>(text.size() + produced) > maxBytes) {
      throw FormatException("Unpacked module exceeds " + std::to_string(maxBytes) + " bytes");
    }
    text.append(chunk.data(), produced);
    if (status == Z_STREAM_END) {
      memberEnded = true;
      if (stream.avail_in == 0 && remaining == 0) break;
      // Another member follows.
      if (inflateReset(&stream) != Z_OK) invalid(stream, "cannot read the next member");
      // Bytes left over must form a complete member of their own, or the call fails.
      memberEnded = false;
      continue;
    }
    // No input is left and the member has not ended; the check after the loop reports the
    // truncation.
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && remaining == 0) break;
    if (status != Z_OK) invalid(stream, "damaged stream");
  }
  if (!memberEnded) throw FormatException("Invalid gzip data: truncated stream");
  requireValidUtf8(text);
  return text;
}

}  // namespace lumenar
