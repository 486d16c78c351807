#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "core/ormax/ormax_reader.h"
#include "core/base/error.h"

namespace lumenar::testing {

// Runs `fn`, expects it to throw E, and returns the message (empty when it did not).
template <typename E, typename Fn>
std::string thrownMessage(Fn&& fn) {
  try {
    fn();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "threw another exception: " << e.what();
    return {};
  }
  ADD_FAILURE() << "did not throw";
  return {};
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A typed document read from a front matter and a body.
template <typename Doc>
Doc loadDocument(const std::string& frontMatter, const std::string& body) {
  return Doc::fromReader(OrmaxReader::parse("---\n" + frontMatter + "---\n" + body));
}

// The display text of the error that reading the document throws.
template <typename Doc>
std::string loadDocumentError(const std::string& frontMatter, const std::string& body = "") {
  try {
    loadDocument<Doc>(frontMatter, body);
  } catch (const Error& e) {
    return e.displayText();
  }
  return "(no error)";
}

}  // namespace lumenar::testing
