#pragma once

// A set of verse keys that remembers the order in which they were added: the
// selection of a search tab's result rows. A value: every change gives a new
// set, and copies share their keys.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

namespace lumenar {

class VerseKeySet {
 public:
  VerseKeySet() = default;
  // The keys in their order; a repeated key keeps its first place.
  explicit VerseKeySet(std::span<const std::int64_t> keys);
  VerseKeySet(std::initializer_list<std::int64_t> keys);

  bool empty() const { return keys().empty(); }
  std::size_t size() const { return keys().size(); }
  bool contains(std::int64_t key) const;
  // In insertion order.
  const std::vector<std::int64_t>& keys() const;

  // The key appended when it is absent.
  VerseKeySet with(std::int64_t key) const;
  VerseKeySet without(std::int64_t key) const;
  // The keys that this set lacks appended, in their order.
  VerseKeySet withAll(std::span<const std::int64_t> keys) const;

  // Same keys in the same order.
  bool operator==(const VerseKeySet& other) const { return keys() == other.keys(); }

 private:
  struct Data {
    std::vector<std::int64_t> order;
    std::unordered_set<std::int64_t> members;
  };
  explicit VerseKeySet(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  std::shared_ptr<const Data> data_;
};

}  // namespace lumenar
