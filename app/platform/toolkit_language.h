#pragma once

// The toolkit's own texts (an entry's context menu, the buttons of its
// standard dialogs) come from its gettext catalogue, which follows the
// process environment rather than the interface language the user picked.
// Pointing gettext at that language makes both agree.
//
//   applyToolkitLanguage("pt_BR");  // then "pt" where pt_BR has no text

#include <string>
#include <string_view>

namespace lumenar {

// The LANGUAGE list for a locale name such as "fr" or "pt_BR": the name,
// then its language alone when it names a country ("pt_BR:pt").
std::string toolkitLanguageList(std::string_view localeName);

// Sets gettext's LANGUAGE for texts looked up from now on. gettext ignores
// LANGUAGE under the plain "C" message locale, so that one becomes
// "C.UTF-8", which translates nothing by itself either. UI thread only.
void applyToolkitLanguage(std::string_view localeName);

}  // namespace lumenar
