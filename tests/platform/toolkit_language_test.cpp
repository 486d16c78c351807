/*
 * Checks the language list built from a locale, then switches the language several times in one
 * process and looks a GTK text up after each switch.
 */
#include "platform/toolkit_language.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <cstdlib>
#include <filesystem>

namespace lumenar {
namespace {

TEST(ToolkitLanguageTest, ListsFallBackFromCountryToLanguage) {
  EXPECT_EQ(toolkitLanguageList("fr"), "fr");
  // The country form comes first and the bare language second, so a text missing for pt_BR can
  // still be found under pt.
  EXPECT_EQ(toolkitLanguageList("pt_BR"), "pt_BR:pt");
  EXPECT_EQ(toolkitLanguageList("en"), "en");
}

// The toolkit's catalogue as the desktop installs it; the texts are GTK's own.
TEST(ToolkitLanguageTest, ToolkitTextsFollowTheChosenLanguage) {
  // Without both catalogues the lookup would return the untranslated text and fail for a reason
  // outside the code under test.
  for (const char* language : {"fr", "pt_BR"}) {
    if (!std::filesystem::exists(std::string("/usr/share/locale/") + language + "/LC_MESSAGES/gtk30.mo")) {
      GTEST_SKIP() << "no GTK catalogue for " << language;
    }
  }
  bindtextdomain("gtk30", "/usr/share/locale");
  bind_textdomain_codeset("gtk30", "UTF-8");
  struct Case {
    const char* locale;
    const char* cancel;
  };
  // French comes back at the end to show that a text already looked up in other languages is not
  // stuck at an earlier translation. English expects the lookup key itself.
  for (const Case& c : {Case{"fr", "A_nnuler"}, Case{"pt_BR", "_Cancelar"}, Case{"en", "_Cancel"},
                        Case{"fr", "A_nnuler"}}) {
    SCOPED_TRACE(c.locale);
    applyToolkitLanguage(c.locale);
    EXPECT_STREQ(dgettext("gtk30", "_Cancel"), c.cancel);
  }
  unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace lumenar
