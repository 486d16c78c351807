/*
 * Small helpers for reading sources and formatting text, used by the parsers and the checks.
 */
#include "content/source_text.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumenar {

std::string collapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char c : text) {
    if (isSourceSpace(c)) {
      // Stays false while nothing is written, which drops leading spaces; trailing ones never meet
      // a next character. " a  b " becomes "a b".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

std::string collapseSpacesForPrint(std::string_view text) {
  const std::string collapsed = collapseSpaces(text);
  std::string out;
  out.reserve(collapsed.size());
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    // Runs are already single spaces, so one look ahead is enough: "word , next" becomes "word,
    // next".
    const bool gapBeforePunctuation =
        collapsed[i] == ' ' && i + 1 < collapsed.size() && followsWordDirectly(collapsed[i + 1]);
    if (!gapBeforePunctuation) out += collapsed[i];
  }
  return out;
}

std::string decimal(long long value) {
  // A 64-bit value needs at most 20 characters with its sign.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lumenar
