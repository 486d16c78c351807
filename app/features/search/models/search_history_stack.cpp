/*
 * Extends and walks a linear history by building new stacks from the frames and an index counted
 * from 0. The stack a method is called on stays unchanged, so a caller must keep the result.
 */
#include "features/search/models/search_history_stack.h"

#include <algorithm>

namespace lumenar {

const SearchHistoryFrame* SearchHistoryStack::currentFrame() const {
  if (index_ < 0 || index_ >= static_cast<int>(frames_.size())) return nullptr;
  return &frames_[index_];
}

SearchHistoryStack SearchHistoryStack::push(SearchHistoryFrame frame) const {
  if (frames_.empty()) return SearchHistoryStack({std::move(frame)}, 0);
  const SearchHistoryFrame* current = currentFrame();
  // Repeating the current search keeps the frames ahead; the new frame's hits and time are
  // dropped.
  if (current != nullptr && current->sameSemanticSearch(frame)) return *this;
  // At index 1 of four frames, two are kept and the new one becomes index 2.
  std::vector<SearchHistoryFrame> kept(frames_.begin(), frames_.begin() + std::clamp(index_ + 1, 0, static_cast<int>(frames_.size())));
  kept.push_back(std::move(frame));
  const int last = static_cast<int>(kept.size()) - 1;
  return SearchHistoryStack(std::move(kept), last);
}

SearchHistoryStack SearchHistoryStack::replaceCurrent(SearchHistoryFrame frame) const {
  if (currentFrame() == nullptr) return *this;
  SearchHistoryStack next = *this;
  next.frames_[index_] = std::move(frame);
  return next;
}

std::optional<SearchHistoryStack> SearchHistoryStack::moveBack() const {
  if (index_ < 1) return std::nullopt;
  return SearchHistoryStack(frames_, index_ - 1);
}

std::optional<SearchHistoryStack> SearchHistoryStack::moveForward() const {
  if (!canGoForward()) return std::nullopt;
  return SearchHistoryStack(frames_, index_ + 1);
}

}  // namespace lumenar
