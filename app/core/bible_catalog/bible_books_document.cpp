#include "core/bible_catalog/bible_books_document.h"

#include <exception>
#include <new>
#include <string>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/yaml_reader.h"

namespace lumenar {

namespace {

constexpr std::string_view kType = "bible-books";

// The books of the body: the list under the top-level key "books". A body
// that holds no map, or no "books", or a null one, has no books.
std::vector<BibleBook> booksFromBody(const std::string& content) {
  const PlainValue body = yamlToPlain(readYaml(content));
  if (!body.isMap()) return {};
  const PlainValue* list = body.asMap().find("books");
  if (!list || list->isNull()) return {};
  if (!list->isList()) throw OrmaxValueTypeError("\"books\" must be a List, got " + plainKindName(*list));
  std::vector<BibleBook> books;
  books.reserve(list->asList().size());
  for (const auto& item : list->asList()) {
    if (item.isMap()) books.push_back(BibleBook::fromBibleBooksMap(item.asMap()));
  }
  return books;
}

// The text of an error as it reads when shown: "FormatException: ...",
// "TypeError: ...".
std::string errorText(const std::exception& e) {
  if (const auto* f = dynamic_cast<const FormatException*>(&e)) return f->displayText();
  if (const auto* t = dynamic_cast<const OrmaxValueTypeError*>(&e)) return t->displayText();
  return e.what();
}

}  // namespace

OrmaxBibleBooks OrmaxBibleBooks::fromReader(OrmaxReader reader) {
  requireOrmaxType(reader, kType);
  requireOrmaxBodyVersion(reader, {"1.0"});

  PlainMap field;
  if (const PlainValue* v = reader.fields().find(kType); v && !v->isNull()) {
    if (!v->isMap()) throw OrmaxValueTypeError("bible-books must be a Map, got " + plainKindName(*v));
    field = v->asMap();
  }
  // Only the testaments are kept; "language", "version" and "name" are
  // accepted, and a language must at least be text.
  if (const PlainValue* language = field.find("language"); language && !language->isNull() && !language->isText()) {
    throw OrmaxValueTypeError("bible-books.language must be a String, got " + plainKindName(*language));
  }

  OrmaxBibleBooks doc(std::move(reader));
  try {
    doc.books_ = booksFromBody(doc.reader().content());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw FormatException("Failed to parse bible-books content: " + errorText(e));
  }

  if (const PlainValue* testaments = field.find("testaments"); testaments && testaments->isList()) {
    for (const auto& item : testaments->asList()) {
      if (item.isMap()) doc.testaments_.push_back(BibleTestament::fromMap(item.asMap()));
    }
  }
  return doc;
}

OrmaxBibleBooks OrmaxBibleBooks::fromFile(const std::filesystem::path& path) {
  return fromReader(OrmaxReader::fromFile(path));
}

}  // namespace lumenar
