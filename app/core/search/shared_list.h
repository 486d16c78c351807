#pragma once

// An immutable list of plain values that a search hit reads without owning a
// block of its own: a stretch of a larger block shared by many hits (every
// highlight range of one search, every unified key of an edition), or a
// block of its own. A search for "the" returns some 24,000 hits; giving each
// of them two blocks of its own cost as much as finding them.
//
//   SharedList<int> all = std::vector<int>{1, 2, 3, 4};
//   SharedList<int> some = SharedList<int>::sharing(block, 1, 2);   // 2, 3
//   for (int value : some) ...
//
// Assigning gives it other values, never changes the shared ones.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace lumenar {

template <class T>
class SharedList {
 public:
  SharedList() = default;
  // A block of its own.
  SharedList(std::vector<T> values) { *this = sharing(std::make_shared<const std::vector<T>>(std::move(values))); }
  SharedList(std::initializer_list<T> values) : SharedList(std::vector<T>(values)) {}

  // All of the block, or `count` values from `first`; the block stays alive
  // as long as any list that shares it.
  static SharedList sharing(std::shared_ptr<const std::vector<T>> block) {
    const std::size_t count = block ? block->size() : 0;
    return sharing(std::move(block), 0, count);
  }
  static SharedList sharing(std::shared_ptr<const std::vector<T>> block, std::size_t first, std::size_t count) {
    SharedList list;
    if (!block || count == 0) return list;
    const T* data = block->data() + first;
    // The aliasing constructor: one reference on the block, pointing at its stretch.
    list.first_ = std::shared_ptr<const T>(std::move(block), data);
    list.size_ = count;
    return list;
  }

  const T* data() const { return first_.get(); }
  const T* begin() const { return first_.get(); }
  const T* end() const { return first_.get() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return first_.get()[i]; }
  const T& front() const { return *begin(); }
  const T& back() const { return end()[-1]; }
  void clear() { *this = SharedList(); }

  // By content, however it is held.
  bool operator==(const SharedList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }
  bool operator==(const std::vector<T>& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

 private:
  std::shared_ptr<const T> first_;
  std::size_t size_ = 0;
};

}  // namespace lumenar
