#pragma once

// What the two start-up screens say, line by line. English in every interface
// language, like the data-root errors they show.

#include <string>
#include <vector>

#include "features/settings/repositories/data_root_errors.h"

namespace lumenar {

struct StartupFailureTexts {
  std::string heading;
  // The lines under the heading, top to bottom.
  std::vector<std::string> lines;

  bool operator==(const StartupFailureTexts&) const = default;
};

// The data root cannot be created: the heading and the message.
StartupFailureTexts dataRootErrorTexts(const std::string& message);

// The pointer's folder cannot be used: the heading, "Path: " and the pointer
// line, "Resolved to: " and the resolved path when it differs, the reason and
// the explanation of the two choices.
StartupFailureTexts dataPathChoiceTexts(const DesktopDataPathUnavailableException& failure);

// The labels of the choice screen's two buttons.
std::string dataPathChoiceUseStandardFolderLabel();
std::string dataPathChoiceQuitLabel();

}  // namespace lumenar
