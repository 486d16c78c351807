/*
 * Reads the workspace and search defaults with a fallback for each, and stores the user's changes.
 * The free functions do the reading, and each notifier's build calls one of them on the watched
 * store. The setters write first and then publish the argument itself, without reading the store
 * again.
 */
#include "features/settings/providers/workspace_settings_provider.h"

#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

// For the setters, which run outside build and so read the provider without watching it. Use the
// reference within the call only, as another store may take this one's place.
PrefsStore& storeOf(Ref& ref) { return *ref.read(prefsStoreProvider); }

}  // namespace

WorkspaceTabKind workspaceTabKindFromPrefs(const PrefsStore& store) {
  return workspaceTabKindFromName(readPrefsText(store, kPrefsWorkspaceDefaultTabKind)).value_or(WorkspaceTabKind::search);
}

bool searchOpenOnHoverFromPrefs(const PrefsStore& store) { return readPrefsBool(store, kPrefsSearchOptionsOpenOnHover); }

std::string searchDefaultEditionAbbrFromPrefs(const PrefsStore& store) {
  // No fallback is passed here: "auto" for an absent key comes from readPrefsText and the key
  // constant.
  return readPrefsText(store, kPrefsSearchDefaultEditionAbbr);
}

TextSearchOptions searchDefaultTextOptionsFromPrefs(const PrefsStore& store) {
  // The values are matched by position, so they must follow the member order of TextSearchOptions;
  // two swapped booleans would still compile.
  return TextSearchOptions{
      searchAffixFromName(readPrefsText(store, kPrefsSearchDefaultAffix)).value_or(SearchAffix::prefix),
      searchCombineFromName(readPrefsText(store, kPrefsSearchDefaultCombine)).value_or(SearchCombine::anyOrder),
      readPrefsBool(store, kPrefsSearchDefaultIgnoreCase),
      readPrefsBool(store, kPrefsSearchDefaultIgnoreAccents),
      readPrefsBool(store, kPrefsSearchDefaultIgnorePunct),
  };
}

WorkspaceTabKind WorkspaceDefaultTabKindNotifier::build() {
  return workspaceTabKindFromPrefs(*ref().watch(prefsStoreProvider));
}

void WorkspaceDefaultTabKindNotifier::setKind(WorkspaceTabKind kind) {
  // Stored by name, so renaming a kind makes earlier stored choices fall back to search.
  storeOf(ref()).setString(kPrefsWorkspaceDefaultTabKind.key, std::string(workspaceTabKindName(kind)));
  setState(kind);
}

bool SearchOptionsOpenOnHoverNotifier::build() { return searchOpenOnHoverFromPrefs(*ref().watch(prefsStoreProvider)); }

void SearchOptionsOpenOnHoverNotifier::setOpenOnHover(bool value) {
  storeOf(ref()).setBool(kPrefsSearchOptionsOpenOnHover.key, value);
  setState(value);
}

std::string SearchDefaultEditionAbbrNotifier::build() {
  return searchDefaultEditionAbbrFromPrefs(*ref().watch(prefsStoreProvider));
}

void SearchDefaultEditionAbbrNotifier::setAbbr(const std::string& abbr) {
  storeOf(ref()).setString(kPrefsSearchDefaultEditionAbbr.key, abbr);
  setState(abbr);
}

TextSearchOptions SearchDefaultTextOptionsNotifier::build() {
  return searchDefaultTextOptionsFromPrefs(*ref().watch(prefsStoreProvider));
}

void SearchDefaultTextOptionsNotifier::setOptions(const TextSearchOptions& options) {
  PrefsStore& store = storeOf(ref());
  store.setString(kPrefsSearchDefaultAffix.key, std::string(searchAffixName(options.affix)));
  store.setString(kPrefsSearchDefaultCombine.key, std::string(searchCombineName(options.combine)));
  store.setBool(kPrefsSearchDefaultIgnoreCase.key, options.ignoreCase);
  store.setBool(kPrefsSearchDefaultIgnoreAccents.key, options.ignoreAccents);
  store.setBool(kPrefsSearchDefaultIgnorePunct.key, options.ignorePunctuation);
  // Published once, after the fifth write, so watchers do not see a half-changed set of options.
  setState(options);
}

}  // namespace lumenar
