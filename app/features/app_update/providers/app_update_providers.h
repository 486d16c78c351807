#pragma once

// The application update check as the rest of the application reaches it:
// the consent and the weekly schedule kept in the preferences, one check
// service, and the actions that the About box and the start-up listener run.
//
// Nothing is sent unless the user agreed or asked: with empty preferences the
// first start only records the current moment, and the consent question
// comes at the first start a week later.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/app_update/update_check.h"
#include "core/state/container.h"

namespace lumenar {

// The state from "appUpdate.checkConsent" and "appUpdate.lastCheckSuccessMs";
// each change writes the store first, then replaces the state.
class AppUpdateSettingsNotifier : public Notifier<AppUpdateSettings> {
 public:
  AppUpdateSettings build() override;
  void setConsent(UpdateCheckConsent consent);
  // enabled when on, else disabled.
  void setWeeklyCheckEnabled(bool on);
  // Stores the current moment as the last successful check.
  void recordSuccessfulCheck();
};

// What the start-up listener is to do.
struct AppUpdateStartupQuiet {
  bool operator==(const AppUpdateStartupQuiet&) const = default;
};
struct AppUpdateStartupAskConsent {
  bool operator==(const AppUpdateStartupAskConsent&) const = default;
};
using AppUpdateStartupStep = std::variant<AppUpdateStartupQuiet, AppUpdateStartupAskConsent, UpdateCheckNewerAvailable>;

class AppUpdateCheckActions {
 public:
  explicit AppUpdateCheckActions(Container& container) : container_(container) {}

  // A check with the installed version; an up-to-date result and a newer
  // version both record a successful check.
  Task<UpdateCheckOutcome> checkNow();

  // checkNow when the weekly check is due; none, without any request, else.
  Task<std::optional<UpdateCheckOutcome>> checkIfDueOnStartup();

  // The start-up steps: while the consent is unset, ask (a week after the
  // first start), or record the first start, or nothing; otherwise the
  // weekly check when due, whose newer version is the only outcome shown.
  Task<AppUpdateStartupStep> startupStep();

  // Stores the answer to the consent question; a yes checks at once.
  Task<std::optional<UpdateCheckOutcome>> answerConsent(bool yes);

 private:
  Container& container_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The wall clock of the schedule; tests fix it.
using UpdateCheckNow = std::function<UpdateCheckMoment()>;
inline constexpr auto appUpdateClockProvider =
    makeProvider<UpdateCheckNow>("appUpdateClockProvider", [](Ref&) { return UpdateCheckNow(&UpdateCheckClock::now); });

// The desktop's open command, run with one web address when the URL
// launcher cannot open it; found on PATH. Tests give a stand-in.
inline constexpr auto desktopOpenCommandProvider =
    makeProvider<std::string>("desktopOpenCommandProvider", [](Ref&) { return std::string("xdg-open"); });

extern const AsyncProvider<std::string> installedAppVersionProvider;
extern const ComputedProvider<std::shared_ptr<UpdateCheckService>> updateCheckServiceProvider;
extern const ComputedProvider<std::shared_ptr<AppUpdateCheckActions>> appUpdateCheckProvider;
extern const NotifierProvider<AppUpdateSettingsNotifier> appUpdateSettingsProvider;

}  // namespace lumenar
