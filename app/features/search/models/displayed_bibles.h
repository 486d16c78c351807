#pragma once

// The editions a search tab shows side by side as parallel columns: at most
// four edition keys, in column order, without repeats.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

struct DisplayedBibles {
  static constexpr std::size_t kMaxDisplayed = 4;

  std::vector<std::string> abbrs{};

  bool isDisplayed(std::string_view key) const;
  // The key appended when absent, after dropping the first column when four
  // are shown already.
  DisplayedBibles ensureDisplayed(const std::string& key) const;
  // The key shown or hidden; the searched edition (`currentKey`) stays.
  DisplayedBibles toggle(const std::string& key, std::string_view currentKey) const;
  // Only the keys of editions still loaded, in their order.
  DisplayedBibles pruneValid(const std::set<std::string, std::less<>>& validKeys) const;

  bool operator==(const DisplayedBibles&) const = default;
};

}  // namespace lumenar
