#pragma once

// The back/forward history of the searches run in one search tab. It keeps
// every search, without a limit, until the tab closes: walking it never
// searches again. A value: every operation gives a new stack.

#include <optional>
#include <vector>

#include "features/search/models/search_history_frame.h"

namespace lumenar {

class SearchHistoryStack {
 public:
  // No frame; index -1.
  static SearchHistoryStack empty() { return SearchHistoryStack(); }

  const std::vector<SearchHistoryFrame>& frames() const { return frames_; }
  // The current frame's position; -1 when there is none.
  int index() const { return index_; }
  bool isEmpty() const { return frames_.empty(); }
  // The frame at the index, or nullptr when the index lies outside the list.
  const SearchHistoryFrame* currentFrame() const;
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ >= 0 && index_ < static_cast<int>(frames_.size()) - 1; }

  // The frame after the current one, dropping the frames ahead of it; the
  // same frames and index when the current frame is the same search.
  SearchHistoryStack push(SearchHistoryFrame frame) const;
  // The current frame replaced; the same stack without a current frame.
  SearchHistoryStack replaceCurrent(SearchHistoryFrame frame) const;
  // None at either end.
  std::optional<SearchHistoryStack> moveBack() const;
  std::optional<SearchHistoryStack> moveForward() const;

 private:
  SearchHistoryStack() = default;
  SearchHistoryStack(std::vector<SearchHistoryFrame> frames, int index) : frames_(std::move(frames)), index_(index) {}

  std::vector<SearchHistoryFrame> frames_;
  int index_ = -1;
};

}  // namespace lumenar
