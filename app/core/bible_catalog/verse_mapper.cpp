/*
 * Expands a remapping into a sorted table of targets per verse key, then resolves an edition's
 * verses against that table. expandEntry reads one map entry and writes into RemappingBuilder,
 * which sorts and removes duplicates once all entries are in. VersificationIndex::build looks up
 * each verse, resolves the range texts left unresolved until then, and fills a forward index and a
 * reverse one. Both stages count keys before writing them, so an oversized range is refused before
 * it takes memory.
 */
#include "core/bible_catalog/verse_mapper.h"

#include <algorithm>

#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"

namespace lumenar {

namespace {

std::string_view cutAtBrace(std::string_view text) { return text.substr(0, text.find('{')); }

// Collects targets in entry order; the last one written for a key wins.
class RemappingBuilder {
 public:
  explicit RemappingBuilder(std::uint64_t limit) : limit_(limit) {}

  // Must precede the writes it accounts for; reserve(0, 0) books a single key. The ranges come
  // from parseRange, which cannot yield negative numbers, so the subtraction stays within 64 bits.
  // written_ never passes limit_, hence limit_ - written_ cannot wrap.
  void reserve(std::int64_t first, std::int64_t last) {
    const std::uint64_t count = static_cast<std::uint64_t>(last - first) + 1;
    if (count > limit_ - written_) {
      throw FormatException("versification.remapping expands to more than " + std::to_string(limit_) +
                            " verse keys");
    }
    written_ += count;
  }

  void setInteger(std::int64_t key, std::int64_t value) { entries_.push_back({key, value, -1}); }

  void setText(std::int64_t key, std::string text) {
    texts_.push_back(std::move(text));
    entries_.push_back({key, 0, static_cast<std::int32_t>(texts_.size() - 1)});
  }

  // Entry is a template parameter because ExpandedRemapping::Entry is private and only its friend
  // VerseMapper can name it.
  template <typename Entry>
  std::vector<Entry> takeEntries(std::vector<std::string>& texts) {
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(Entry{e.key, e.value, e.text});
    // The sort has to be stable: equal keys keep the order they were written in, so the end of
    // each run is the latest write.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Keep the last entry of every run of equal keys.
    std::vector<Entry> unique;
    unique.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i + 1 < out.size() && out[i + 1].key == out[i].key) continue;
      unique.push_back(out[i]);
    }
    // Moved over whole, including texts whose entry was overwritten, because the kept entries
    // still refer to them by index.
    texts = std::move(texts_);
    return unique;
  }

 private:
  struct Raw {
    std::int64_t key;
    std::int64_t value;
    // Index into texts_, or -1 when value holds the target.
    std::int32_t text;
  };
  std::uint64_t limit_;
  std::uint64_t written_ = 0;
  std::vector<Raw> entries_;
  std::vector<std::string> texts_;
};

void expandEntry(const std::string& keyText, const PlainValue& value, RemappingBuilder& out) {
  // Any "-" makes the key a range, so a negative single key such as "-5" is never read as a
  // number; parseRange refuses it and the entry is skipped.
  if (keyText.find('-') == std::string::npos) {
    const auto key = parseLooseInt(keyText);
    if (!key) return;
    if (value.isInt()) {
      out.reserve(0, 0);
      out.setInteger(*key, value.asInt());
      return;
    }
    // Kept as text and resolved later in build. The "-" may even stand behind a brace: "5{a-b}" is
    // stored here and targetRange later cuts it to the single key 5.
    if (value.isText() && value.asText().find('-') != std::string::npos) {
      out.reserve(0, 0);
      out.setText(*key, value.asText());
      return;
    }
    const auto target = parseLooseInt(plainToText(value));
    if (!target) return;
    out.reserve(0, 0);
    out.setInteger(*key, *target);
    return;
  }

  const auto range = parseRange(keyText);
  if (!range) return;
  const auto [s, e] = *range;
  if (value.isInt()) {
    out.reserve(s, e);
    // The loop leaves after writing e instead of testing k <= e, since k would overflow if e were
    // the largest 64-bit value.
    for (std::int64_t k = s;; ++k) {
      out.setInteger(k, value.asInt());
      if (k == e) break;
    }
    return;
  }
  if (!value.isText()) return;
  if (const auto valueRange = parseRange(value.asText())) {
    const auto [s2, e2] = *valueRange;
    // Ranges of equal length map pairwise: "1001001-1001003" to "1001002-1001004" sends 1001002 to
    // 1001003. With unequal lengths every key gets the first target key, s2.
    const bool sameLength = e2 - s2 == e - s;
    out.reserve(s, e);
    for (std::int64_t i = 0;; ++i) {
      out.setInteger(s + i, sameLength ? s2 + i : s2);
      if (s + i == e) break;
    }
    return;
  }
  // Not a range, so the number before any "{" becomes the one target of all keys from s to e.
  const auto n = parseLooseInt(cutAtBrace(value.asText()));
  if (!n) return;
  out.reserve(s, e);
  for (std::int64_t k = s;; ++k) {
    out.setInteger(k, *n);
    if (k == e) break;
  }
}

// The range that a target text stands for; a text without "-" (once cut at
// "{") is a single key. Nothing when the text does not resolve.
std::optional<std::pair<std::int64_t, std::int64_t>> targetRange(std::string_view text) {
  const std::string_view cut = cutAtBrace(text);
  if (cut.find('-') == std::string_view::npos) {
    const auto n = parseLooseInt(cut);
    if (!n) return std::nullopt;
    return std::pair{*n, *n};
  }
  return parseRange(cut);
}

}  // namespace

std::optional<std::pair<std::int64_t, std::int64_t>> parseRange(std::string_view text) {
  const std::string_view cut = cutAtBrace(text);
  const std::size_t dash = cut.find('-');
  // Exactly one "-" is allowed, and it is the separator, so neither bound can carry a minus sign.
  if (dash == std::string_view::npos || cut.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  const auto first = parseLooseInt(cut.substr(0, dash));
  const auto last = parseLooseInt(cut.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return std::pair{*first, *last};
}

std::optional<RemapTarget> ExpandedRemapping::targetFor(std::int64_t verseKey) const {
  // The binary search relies on takeEntries having left the entries sorted with one per key.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), verseKey,
                                   [](const Entry& e, std::int64_t k) { return e.key < k; });
  if (it == entries_.end() || it->key != verseKey) return std::nullopt;
  if (it->text < 0) return RemapTarget(it->value);
  return RemapTarget(texts_[static_cast<std::size_t>(it->text)]);
}

ExpandedRemapping VerseMapper::expandRemapping(const PlainMap& remapping) {
  RemappingBuilder builder(kMaxExpandedKeys);
  for (const auto& [key, value] : remapping) expandEntry(key, value, builder);
  ExpandedRemapping out;
  out.entries_ = builder.takeEntries<ExpandedRemapping::Entry>(out.texts_);
  return out;
}

VersificationIndex VersificationIndex::build(const std::vector<Verse>& verses, const ExpandedRemapping& remapping) {
  VersificationIndex index;
  index.offsets_.reserve(verses.size() + 1);
  index.unified_.reserve(verses.size());
  index.offsets_.push_back(0);
  std::uint64_t rangeKeys = 0;
  for (const Verse& verse : verses) {
    const std::int64_t key = verse.key();
    const auto target = remapping.empty() ? std::nullopt : remapping.targetFor(key);
    // A range text that does not resolve matches none of these branches, so its verse adds no
    // unified key.
    if (!target) {
      index.unified_.push_back(key);
    } else if (const auto* unified = std::get_if<std::int64_t>(&*target)) {
      index.unified_.push_back(*unified);
    } else if (const auto range = targetRange(std::get<std::string>(*target))) {
      const auto [first, last] = *range;
      const std::uint64_t count = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first) + 1;
      // Only keys from range texts count towards the limit; kept verse keys and integer targets do
      // not.
      if (count == 0 || count > kMaxRangeUnifiedKeys - rangeKeys) {
        throw FormatException("versification.remapping ranges give more than " +
                              std::to_string(kMaxRangeUnifiedKeys) + " unified keys");
      }
      rangeKeys += count;
      for (std::int64_t k = first;; ++k) {
        index.unified_.push_back(k);
        if (k == last) break;
      }
    }
    // Pushed for every verse, even one without keys, so that positions stay aligned. Verses with
    // 1, 3 and 0 keys give the offsets 0, 1, 4, 4.
    index.offsets_.push_back(static_cast<std::uint32_t>(index.unified_.size()));
  }
  index.byUnified_.reserve(index.unified_.size());
  for (std::size_t i = 0; i + 1 < index.offsets_.size(); ++i) {
    for (std::uint32_t k = index.offsets_[i]; k < index.offsets_[i + 1]; ++k) {
      index.byUnified_.emplace_back(index.unified_[k], static_cast<std::uint32_t>(i));
    }
  }
  // Pairs order by unified key and then by position, which lets positionsCovering search by key
  // and return ascending positions.
  std::sort(index.byUnified_.begin(), index.byUnified_.end());
  return index;
}

std::span<const std::int64_t> VersificationIndex::unifiedKeysAt(std::size_t position) const {
  // A default-constructed index has no offsets at all, so position 0 already gets an empty span.
  if (position + 1 >= offsets_.size()) return {};
  return std::span<const std::int64_t>(unified_.data() + offsets_[position], offsets_[position + 1] - offsets_[position]);
}

std::vector<std::size_t> VersificationIndex::positionsCovering(std::int64_t unifiedKey) const {
  // Position 0 is the lowest possible second member, so the search lands on the first pair of this
  // key.
  auto it = std::lower_bound(byUnified_.begin(), byUnified_.end(), std::pair<std::int64_t, std::uint32_t>{unifiedKey, 0});
  std::vector<std::size_t> out;
  for (; it != byUnified_.end() && it->first == unifiedKey; ++it) out.push_back(it->second);
  return out;
}

}  // namespace lumenar
