/*
 * Hashes downloaded bytes with GLib and compares the result with the digest that the catalog gives
 * for the module. A match returns silently and a mismatch throws.
 */
#include "core/modules/module_download_verify.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "core/modules/module_catalog.h"

namespace lumenar {

namespace {

// Lets the unique_ptr in sha256Hex free the checksum on every way out, exceptions included.
struct ChecksumDeleter {
  void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  std::unique_ptr<GChecksum, ChecksumDeleter> checksum(g_checksum_new(G_CHECKSUM_SHA256));
  // g_checksum_update takes a gssize length; feed large inputs in slices.
  constexpr std::size_t kSlice = std::size_t{1} << 30;
  // Empty input skips the loop and yields the digest of zero bytes.
  for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
    const std::size_t length = std::min(kSlice, bytes.size() - at);
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(bytes.data() + at),
                      static_cast<gssize>(length));
  }
  // The text belongs to the checksum; the returned string copies it before the checksum is freed.
  return g_checksum_get_string(checksum.get());
}

void verifyCatalogModuleGzipBytes(std::string_view bytes, const CatalogModule& module) {
  // GLib writes its digits in lower case, so an upper-case expected digest would otherwise never
  // match.
  const std::string expected = lowerAscii(module.sha256);
  const std::string actual = sha256Hex(bytes);
  if (actual != expected) {
    throw ModuleDownloadVerifyException("Checksum mismatch for " + module.id + ": expected sha256 " + expected +
                                        ", got " + actual);
  }
}

}  // namespace lumenar
