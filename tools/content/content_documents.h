#pragma once

// The shipped documents, built on the document layer's own reader so that
// their front matter is exactly what the program writes.

#include <string>

#include "content/book_names.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

// Edition keys of the two shipped editions; the notes document names the
// second one.
inline constexpr std::string_view kKjvEditionKey = "en.kjv";
inline constexpr std::string_view kWebEditionKey = "en.web";

// The facts about a source that the documents record.
struct SourceInfo {
  // The Debian package and its version, e.g. "sword-text-kjv 14.3-1".
  std::string package{};
};

OrmaxReader makeKjvDocument(const std::string& body, const SourceInfo& source);
OrmaxReader makeWebDocument(const std::string& body, const SourceInfo& source);
OrmaxReader makeWebGlossaryNotesDocument(const std::string& body);
// A "bible-books" document: the table's language and name with its two
// testaments ("ot" and "nt") in the header field, the 66 rows in the body.
OrmaxReader makeBookTableDocument(const BookNameTable& table);

}  // namespace lumenar
