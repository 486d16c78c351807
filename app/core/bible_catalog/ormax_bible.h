#pragma once

// A loaded edition: an ormax document of type "bible" with its metadata, its
// verses in verse-key order and the versification indexes that align it with
// other editions. Editions are only read, never written.
//
// An edition made from its front matter alone (fromFrontMatter) reads its
// body, the verses and the indexes, on the first call that needs them, once,
// whichever threads ask at the same time; until then it costs what its front
// matter costs. A reader that needs the body only for a while (a fingerprint,
// an index build in the background) takes a lease instead, which does not
// keep the body once the lease is dropped.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_meta.h"
#include "core/bible_catalog/verse.h"
#include "core/bible_catalog/verse_mapper.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

class OrmaxBible : public Ormax {
 public:
  // Checks the type ("Expected ORMAX type bible") and the body version
  // ("unsupported ormax.version: <value>"), reads the metadata, the
  // versification and the body of its version. Throws OrmaxTypeException,
  // OrmaxParseException, FormatException or OrmaxValueTypeError; nothing of a
  // failed edition survives.
  static OrmaxBible fromReader(OrmaxReader reader);
  // What reads an edition's whole document, notes merged in; it may throw.
  using BodyReader = std::function<OrmaxBible()>;
  // The edition of a front matter (a reader of the prefix
  // readOrmaxFrontMatterPrefix read will do), checked as fromReader checks
  // it and throwing the same errors; `readBody` gives the body when it is
  // first needed. A body that then fails to read leaves the edition with no
  // verses, and bodyError() gives what it threw.
  static OrmaxBible fromFrontMatter(OrmaxReader frontMatter, BodyReader readBody);
  // The metadata fromReader gives, from the front matter alone (a reader of
  // the prefix readOrmaxFrontMatterPrefix read will do). Throws as
  // fromReader does for a "bible" or "books" value that is not a map.
  static BibleMeta metaFromFrontMatter(const OrmaxReader& reader);

  const BibleMeta& meta() const { return meta_; }
  // "1.0" or "2.0".
  const std::string& bodyVersion() const { return bodyVersion_; }

  // Every verse in ascending verse-key order. A verse's position here is its
  // verse id.
  const std::vector<Verse>& allVerses() const { return body().verses; }

  // True once the body is held for the life of the edition: always for an
  // edition read whole, after the first need of it for one read later.
  bool bodyIsLoaded() const;
  // True once the body was read, kept or leased, or failed to read.
  bool bodyWasRead() const;
  // What the body's read threw, or null.
  std::exception_ptr bodyError() const;
  // This edition with its body, for as long as the lease is held: the
  // edition itself when its body is loaded, else a copy sharing one body
  // read for the leases held at the same time, freed with the last of them.
  std::shared_ptr<const OrmaxBible> leaseBody() const;

  // Look-ups give nullptr for no verse. Pointers stay valid as long as the
  // edition (moving it keeps them).
  // "<book>:<chapter>:<verse>", white space around the numbers allowed.
  const Verse* getVerse(std::string_view reference) const;
  const Verse* getVerseByReference(std::int64_t book, std::int64_t chapter, std::int64_t verse) const;
  const Verse* getVerseByInternalKey(std::int64_t verseKey) const;
  // The verses of one chapter, by verse number.
  std::vector<const Verse*> getVerses(std::int64_t book, std::int64_t chapter) const;

  // The verse's unified keys (possibly none), or its own verse key when this
  // edition has no verse under that key.
  std::vector<std::int64_t> unifiedKeysForVerse(const Verse& verse) const;
  // The verses that carry the unified key, in verse-key order.
  std::vector<const Verse*> versesCoveringUKey(std::int64_t unifiedKey) const;
  const Verse* getVerseByUKey(std::int64_t unifiedKey) const;

  // Copies the entries into the notes of the verse under that key, an entry
  // with an existing key replacing its text. Used by the catalog while it
  // loads notes documents, before the edition is shared. False when there is
  // no such verse, and for an edition made from its front matter.
  //
  // The notes of a version-2.0 verse pair one to one with its scripture
  // notes, from which their popovers are drawn. When the verse's notes are
  // so paired and `pairedNotes` holds one scripture note per entry, each
  // entry brings its scripture note along (replacing the one of the entry it
  // replaces), so that the pairing holds; otherwise they are not used.
  bool mergeVerseNotes(std::int64_t verseKey, const VerseNotes& notes,
                       std::span<const ScriptureNote> pairedNotes = {});

  // Editions are only read: the reader keeps the fields as read, and not
  // the body, which lives on as the verses.
  void updateContent() override {}

 private:
  struct Body {
    std::vector<Verse> verses;
    VersificationIndex index;
    // Every chapter and verse number lies in 0..999 and no key wraps, so the
    // verses of a chapter form one run of keys.
    bool keysAreExact = true;
  };
  class LaterBody;

  explicit OrmaxBible(OrmaxReader reader) : Ormax(std::move(reader)) {}

  const Body& body() const;
  // The position of the verse under the key, or the verse count.
  std::size_t positionOf(std::int64_t verseKey) const;

  BibleMeta meta_;
  std::string bodyVersion_;
  // Set for an edition read whole or a lease; shared by copies, and copied
  // before notes are merged into one that shares it.
  std::shared_ptr<Body> body_;
  // Set for an edition made from its front matter; copies share it.
  std::shared_ptr<LaterBody> later_;
  // What the read of a lease's body threw.
  std::exception_ptr leasedError_;
};

// The verses of a version-1.0 body, in ascending verse-key order, one per key
// (a later verse with the same reference replaces the earlier one). Throws
// FormatException for a reference number beyond 64 bits.
std::vector<Verse> parseOrmaxBibleV1Content(std::string_view body);

}  // namespace lumenar
