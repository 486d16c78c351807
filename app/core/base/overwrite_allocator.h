#pragma once

// An allocator for vectors of plain records that are sized first and filled
// afterwards: resize leaves the new elements as the memory holds them
// instead of writing zeros that the filling overwrites at once. For a list
// of some ten megabytes those zeros are a full pass over memory of their own.
//
// Only for implicit-lifetime aggregates (trivially destructible records of
// plain fields, default member initialisers allowed): the allocation itself
// makes their objects. Elements made from a value, by push_back or a resize
// with a value, are constructed as ever.

#include <memory>
#include <type_traits>
#include <utility>

namespace lumenar {

template <class T>
struct OverwriteAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = OverwriteAllocator<U>;
  };

  OverwriteAllocator() = default;
  template <class U>
  OverwriteAllocator(const OverwriteAllocator<U>&) noexcept {}

  template <class U>
  void construct(U*) noexcept {
    static_assert(std::is_aggregate_v<U> && std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    std::construct_at(at, std::forward<Args>(args)...);
  }
};

}  // namespace lumenar
