#include "platform/toolkit_language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

// glibc keeps the translations it has looked up; a change of this counter
// makes it look again, as gettext's manual asks after LANGUAGE changes.
extern "C" int _nl_msg_cat_cntr;

namespace lumenar {

std::string toolkitLanguageList(std::string_view localeName) {
  std::string list(localeName);
  const std::size_t underscore = localeName.find('_');
  if (underscore != std::string_view::npos && underscore > 0) {
    list += ':';
    list += localeName.substr(0, underscore);
  }
  return list;
}

void applyToolkitLanguage(std::string_view localeName) {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages != nullptr && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  const std::string list = toolkitLanguageList(localeName);
  if (const char* current = std::getenv("LANGUAGE"); current != nullptr && list == current) return;
  setenv("LANGUAGE", list.c_str(), 1);
  ++_nl_msg_cat_cntr;
}

}  // namespace lumenar
