/*
 * An insertion-ordered set held as an immutable shared block: a vector gives the order and a hash
 * set answers membership, and both must hold the same keys. Changes copy the block first, so other
 * sets sharing it are unaffected; a change without effect returns a set on the same block. The
 * empty default has no block at all.
 */
#include "features/search/models/verse_key_set.h"

namespace lumenar {

namespace {

// keys() returns a reference, so a set without a block needs a vector that outlives the call.
const std::vector<std::int64_t>& noKeys() {
  static const std::vector<std::int64_t> none;
  return none;
}

}  // namespace

VerseKeySet::VerseKeySet(std::span<const std::int64_t> keys) : VerseKeySet(VerseKeySet().withAll(keys)) {}

VerseKeySet::VerseKeySet(std::initializer_list<std::int64_t> keys)
    : VerseKeySet(std::span<const std::int64_t>(keys.begin(), keys.size())) {}

bool VerseKeySet::contains(std::int64_t key) const { return data_ && data_->members.contains(key); }

const std::vector<std::int64_t>& VerseKeySet::keys() const { return data_ ? data_->order : noKeys(); }

VerseKeySet VerseKeySet::with(std::int64_t key) const { return withAll(std::span<const std::int64_t>(&key, 1)); }

VerseKeySet VerseKeySet::without(std::int64_t key) const {
  if (!contains(key)) return *this;
  auto data = std::make_shared<Data>(*data_);
  data->members.erase(key);
  std::erase(data->order, key);
  return VerseKeySet(std::move(data));
}

VerseKeySet VerseKeySet::withAll(std::span<const std::int64_t> keys) const {
  std::shared_ptr<Data> data;
  for (std::int64_t key : keys) {
    // Once a copy exists it must be asked instead of this set, or a key repeated within the input
    // would be appended twice: adding 7, 7 to an empty set gives just 7.
    if (data ? data->members.contains(key) : contains(key)) continue;
    if (!data) data = data_ ? std::make_shared<Data>(*data_) : std::make_shared<Data>();
    data->members.insert(key);
    data->order.push_back(key);
  }
  return data ? VerseKeySet(std::move(data)) : *this;
}

}  // namespace lumenar
