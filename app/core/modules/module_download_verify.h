#pragma once

// Checking a downloaded module against the digest in the catalog before
// anything is unpacked.

#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumenar {

struct CatalogModule;

// "Checksum mismatch for <id>: expected sha256 <expected>, got <actual>".
class ModuleDownloadVerifyException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string message() const { return what(); }
};

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// Throws ModuleDownloadVerifyException unless the digest of the bytes equals
// the module's, compared in lower case.
void verifyCatalogModuleGzipBytes(std::string_view bytes, const CatalogModule& module);

}  // namespace lumenar
