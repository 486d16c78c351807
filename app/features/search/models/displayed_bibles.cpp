/*
 * Edits the column list by copying: an edit returns a changed copy, or an equal one when it has
 * nothing to do, so the caller must keep the result.
 */
#include "features/search/models/displayed_bibles.h"

#include <algorithm>

namespace lumenar {

bool DisplayedBibles::isDisplayed(std::string_view key) const {
  return std::find(abbrs.begin(), abbrs.end(), key) != abbrs.end();
}

DisplayedBibles DisplayedBibles::ensureDisplayed(const std::string& key) const {
  if (isDisplayed(key)) return *this;
  DisplayedBibles next = *this;
  // Dropping the oldest column keeps the size at four: A B C D with E added becomes B C D E.
  if (next.abbrs.size() >= kMaxDisplayed) next.abbrs.erase(next.abbrs.begin());
  next.abbrs.push_back(key);
  return next;
}

DisplayedBibles DisplayedBibles::toggle(const std::string& key, std::string_view currentKey) const {
  if (key == currentKey) return *this;
  if (!isDisplayed(key)) return ensureDisplayed(key);
  DisplayedBibles next = *this;
  std::erase(next.abbrs, key);
  return next;
}

DisplayedBibles DisplayedBibles::pruneValid(const std::set<std::string, std::less<>>& validKeys) const {
  DisplayedBibles next = *this;
  // The list may end up empty.
  std::erase_if(next.abbrs, [&](const std::string& key) { return !validKeys.contains(key); });
  return next;
}

}  // namespace lumenar
