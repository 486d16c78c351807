/*
 * Assembles the headings, lines and button labels for start-up failures, all from one shared set
 * of English texts, so no interface language has to be known.
 */
#include "features/app_shell/models/startup_failure_texts.h"

#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

const AppLocalizations& english() {
  // Built on first use and kept until the program ends, so the returned reference stays valid
  // between calls.
  static const AppLocalizations l10n(AppLocale::en);
  return l10n;
}

}  // namespace

StartupFailureTexts dataRootErrorTexts(const std::string& message) {
  return StartupFailureTexts{english().dataRootErrorHeading(), {message}};
}

StartupFailureTexts dataPathChoiceTexts(const DesktopDataPathUnavailableException& failure) {
  const AppLocalizations& l10n = english();
  StartupFailureTexts texts{l10n.dataPathChoiceHeading(), {l10n.dataPathChoicePath(failure.pointerLine())}};
  // When both paths are equal the second line would only repeat the first, so it is left out.
  if (failure.resolvedPath() != failure.pointerLine()) {
    texts.lines.push_back(l10n.dataPathChoiceResolvedTo(failure.resolvedPath()));
  }
  texts.lines.push_back(failure.reason());
  texts.lines.push_back(l10n.dataPathChoiceExplanation());
  return texts;
}

std::string dataPathChoiceUseStandardFolderLabel() { return english().dataPathChoiceUseStandardFolder(); }
std::string dataPathChoiceQuitLabel() { return english().dataPathChoiceQuit(); }

}  // namespace lumenar
