/*
 * Turns a tab's text options into labelled menu entries and chips, and a changed flag back into a
 * full set of options. The menus walk the shared value lists and mark the entry that equals the
 * current option. A separate comparison of old and new options decides whether a change is stored
 * and whether the search runs again.
 */
#include "features/search/models/search_option_menus.h"

#include "core/base/utf16.h"

namespace lumenar {

const std::string& searchAffixLabel(const AppLocalizations& l10n, SearchAffix affix) {
  switch (affix) {
    case SearchAffix::full:
      return l10n.searchAffixFull();
    case SearchAffix::prefix:
      return l10n.searchAffixPrefix();
    case SearchAffix::infix:
      return l10n.searchAffixInfix();
    // The last value is returned after the switch, so each path yields a label. Without a default
    // label, a compiler can warn about a new enumerator, which would otherwise get the suffix
    // label.
    case SearchAffix::suffix:
      break;
  }
  return l10n.searchAffixSuffix();
}

const std::string& searchCombineLabel(const AppLocalizations& l10n, SearchCombine combine) {
  switch (combine) {
    case SearchCombine::anyOrder:
      return l10n.searchCombineAnyOrder();
    case SearchCombine::inOrder:
      return l10n.searchCombineInOrder();
    case SearchCombine::phrase:
      break;
  }
  return l10n.searchCombinePhrase();
}

std::vector<SearchOptionMenuEntry<SearchCombine>> searchCombineMenuEntries(const AppLocalizations& l10n,
                                                                          const TextSearchOptions& options) {
  std::vector<SearchOptionMenuEntry<SearchCombine>> entries;
  for (SearchCombine combine : kSearchCombines) {
    entries.push_back({combine, searchCombineLabel(l10n, combine), combine == options.combine});
  }
  return entries;
}

std::vector<SearchOptionMenuEntry<SearchAffix>> searchAffixMenuEntries(const AppLocalizations& l10n,
                                                                      const TextSearchOptions& options) {
  std::vector<SearchOptionMenuEntry<SearchAffix>> entries;
  for (SearchAffix affix : kSearchAffixes) {
    entries.push_back({affix, searchAffixLabel(l10n, affix), affix == options.affix});
  }
  return entries;
}

std::vector<SearchOptionFlagChip> searchOptionFlagChips(const AppLocalizations& l10n, const TextSearchOptions& options) {
  // Each chip holds its own copy of the label.
  return {{SearchOptionFlag::ignoreCase, l10n.searchIgnoreCase(), options.ignoreCase},
          {SearchOptionFlag::ignoreAccents, l10n.searchIgnoreAccents(), options.ignoreAccents},
          {SearchOptionFlag::ignorePunctuation, l10n.searchIgnorePunctuation(), options.ignorePunctuation}};
}

TextSearchOptions withSearchOptionFlag(const TextSearchOptions& options, SearchOptionFlag flag, bool value) {
  switch (flag) {
    case SearchOptionFlag::ignoreCase:
      return options.withIgnoreCase(value);
    case SearchOptionFlag::ignoreAccents:
      return options.withIgnoreAccents(value);
    case SearchOptionFlag::ignorePunctuation:
      break;
  }
  return options.withIgnorePunctuation(value);
}

TextOptionsChange textOptionsChangeFor(const TextSearchOptions& current, const TextSearchOptions& next,
                                       std::u16string_view queryText) {
  // Tested before the query, so choosing the value already set runs nothing, even with text in the
  // field.
  if (textSearchOptionsIdentical(current, next)) return TextOptionsChange::ignored;
  // A query of spaces alone gives stored; a single letter gives storedAndRerun.
  return trimView(queryText).empty() ? TextOptionsChange::stored : TextOptionsChange::storedAndRerun;
}

}  // namespace lumenar
