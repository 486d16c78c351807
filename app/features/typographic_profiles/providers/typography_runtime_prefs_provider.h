#pragma once

// The runtime typography choice: follow the language of each edition
// (automatic), or use one profile everywhere. Kept in the preferences under
// "typography.automatic" and "typography.specificId".

#include <optional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

struct TypographyRuntimePrefs {
  bool automatic = true;
  std::optional<std::string> specificId;

  bool operator==(const TypographyRuntimePrefs&) const = default;
};

class TypographyRuntimePrefsNotifier : public AsyncNotifier<TypographyRuntimePrefs> {
 public:
  // Reads the stored choice, and again whenever the preferences store is
  // replaced: automatic unless "typography.automatic" holds false, the id
  // under "typography.specificId" when it is a text.
  Task<TypographyRuntimePrefs> build() override;

  // Stores automatic false, then the id, and only then publishes the choice.
  // A failed write is thrown before the value changes.
  Task<void> setSpecificProfile(std::string id);

  // Stores automatic true and publishes it with the current specific id,
  // which stays stored for a later return to it.
  Task<void> setAutomatic();
};

inline constexpr auto typographyRuntimePrefsProvider =
    makeNotifierProvider<TypographyRuntimePrefsNotifier>("typographyRuntimePrefsProvider");

}  // namespace lumenar
