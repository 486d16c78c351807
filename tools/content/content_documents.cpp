/*
 * Assembles the shipped documents in memory; saving them is left to the caller. Each function
 * fills a front matter map, hands it to OrmaxReader::fromComponents under the document kind, which
 * is also the name of the main field, and then sets the body. Edition and notes bodies arrive
 * ready made and go in as they are, while the book table's body is built here from its rows. The
 * World English Bible and its glossary notes share kWebEditionKey, and checkNotes later compares
 * the two, so they must stay equal.
 */
#include "content/content_documents.h"

#include "core/ormax/yaml_writer.h"

namespace lumenar {

// The "version" inside the bible field is the edition's 1769, not the format of the body. The
// format belongs in the header, which makeWebDocument sets and this function leaves as
// fromComponents made it.
OrmaxReader makeKjvDocument(const std::string& body, const SourceInfo& source) {
  PlainMap bible{
      {"id", PlainValue(std::string(kKjvEditionKey))},
      {"abbr", PlainValue("KJV")},
      {"name", PlainValue("King James Version")},
      {"language", PlainValue("en")},
      {"version", PlainValue("1769")},
      {"title", PlainValue("King James Version")},
      {"title_long", PlainValue("The Holy Bible, King James Version (Authorized Version), standardized text of 1769")},
      {"publisher", PlainValue("eBible.org and the CrossWire Bible Society")},
      {"publisher_web", PlainValue("https://ebible.org/eng-kjv2006/")},
      {"copyright",
       PlainValue("The King James Version is in the public domain. In the United Kingdom the right to print it "
                  "belongs to the Crown, under letters patent held by Cambridge University Press, Oxford University "
                  "Press and Collins.\n\nText: the " +
                  source.package + " package of Debian.")},
  };
  OrmaxReader reader = OrmaxReader::fromComponents("bible", PlainMap{{"bible", PlainValue(std::move(bible))}});
  reader.setContent(body);
  return reader;
}

OrmaxReader makeWebDocument(const std::string& body, const SourceInfo& source) {
  PlainMap bible{
      {"id", PlainValue(std::string(kWebEditionKey))},
      {"abbr", PlainValue("WEB")},
      {"name", PlainValue("World English Bible")},
      {"language", PlainValue("en")},
      {"title", PlainValue("World English Bible")},
      {"title_long", PlainValue("The Holy Bible, World English Bible")},
      {"publisher", PlainValue("eBible.org")},
      {"publisher_web", PlainValue("https://ebible.org/web/")},
      {"copyright",
       PlainValue("The World English Bible is in the public domain. “World English Bible” is a trademark of "
                  "eBible.org: a changed text may not be called the World English Bible.\n\nText: the USFM files of "
                  "the " +
                  source.package + " package of Debian.")},
  };
  // The doxology that this text prints as Romans 14:24-26 stands as 16:25-27
  // in the King James numbering, which the unified keys follow.
  PlainMap versification{
      {"remapping", PlainValue(PlainMap{{"45014024-45014026", PlainValue("45016025-45016027")}})},
  };
  // The remapping keys pack book, chapter and verse, so 45014024 is 45:14:24. Both ranges span
  // three verses: 14:24 pairs with 16:25 and 14:26 with 16:27.
  OrmaxReader reader = OrmaxReader::fromComponents(
      "bible", PlainMap{{"bible", PlainValue(std::move(bible))}, {"versification", PlainValue(std::move(versification))}});
  // Has to agree with the body passed in, which the caller makes with formatBodyV2; the later
  // check expects to read back "2.0".
  reader.header().set("version", PlainValue(2.0));
  reader.setContent(body);
  return reader;
}

OrmaxReader makeWebGlossaryNotesDocument(const std::string& body) {
  // "bible.abbr" is one key with a dot in it, not a nested map, and it holds the edition key
  // "en.web" rather than the short "WEB".
  PlainMap notes{
      {"bible.abbr", PlainValue(std::string(kWebEditionKey))},
      {"name", PlainValue("World English Bible glossary")},
  };
  OrmaxReader reader = OrmaxReader::fromComponents("bible-notes", PlainMap{{"bible-notes", PlainValue(std::move(notes))}});
  reader.setContent(body);
  return reader;
}

OrmaxReader makeBookTableDocument(const BookNameTable& table) {
  // The ids "ot" and "nt" are repeated in the book rows below; checkBookTable rejects a book whose
  // testament is not listed here.
  PlainList testaments{
      PlainValue(PlainMap{{"id", PlainValue("ot")}, {"name", PlainValue(std::string(table.oldTestament))}}),
      PlainValue(PlainMap{{"id", PlainValue("nt")}, {"name", PlainValue(std::string(table.newTestament))}}),
  };
  PlainMap field{
      {"language", PlainValue(std::string(table.language))},
      {"name", PlainValue(std::string(table.name))},
      {"testaments", PlainValue(std::move(testaments))},
  };
  OrmaxReader reader = OrmaxReader::fromComponents("bible-books", PlainMap{{"bible-books", PlainValue(std::move(field))}});

  PlainList books;
  for (const BookNameRow& row : table.rows) {
    PlainMap book{
        {"uid", PlainValue(row.uid)},
        {"name", PlainValue(std::string(row.name))},
    };
    PlainList abbreviations;
    for (std::string_view abbreviation : row.abbreviations) abbreviations.emplace_back(std::string(abbreviation));
    book.set("abbreviations", PlainValue(std::move(abbreviations)));
    // Steps of ten, from 10 to 660, leave nine free values between neighbouring books.
    book.set("sort_order", PlainValue(row.uid * 10));
    // Optional fields are left out altogether when the row has none, not written as empty values.
    if (row.indexName) book.set("index_name", PlainValue(std::string(*row.indexName)));
    if (!row.otherNames.empty()) {
      PlainList otherNames;
      for (std::string_view other : row.otherNames) otherNames.emplace_back(std::string(other));
      book.set("other_names", PlainValue(std::move(otherNames)));
    }
    // The boundary is inclusive: uid 39 gets "ot", uid 40 gets "nt".
    book.set("testament", PlainValue(row.uid <= kLastOldTestamentUid ? "ot" : "nt"));
    books.emplace_back(std::move(book));
  }
  // The body is YAML too, in the same written form as every front matter.
  reader.setContent(writeYamlMap(PlainMap{{"books", PlainValue(std::move(books))}}));
  return reader;
}

}  // namespace lumenar
