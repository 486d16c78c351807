/*
 * Keeps the consent and the time of the last good check in the preferences, and runs checks as
 * coroutines over them. The public actions pass the container and a weak token to free coroutines.
 * These read the state, ask the service and write a success back through the notifier. The
 * start-up step goes through the due test, while a manual check and a yes to the consent question
 * go straight to the request.
 */
#include "features/app_update/providers/app_update_providers.h"

#include "core/app_update/app_semver.h"
#include "core/modules/https/https_client_provider.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

AppUpdateSettings settingsFromPrefs(const PrefsStore& store) {
  return AppUpdateSettings{
      updateCheckConsentFromPrefs(store.getString(kPrefsAppUpdateCheckConsent.key)),
      lastSuccessfulUpdateCheckFromPrefs(store.getInt(kPrefsAppUpdateLastCheckSuccessMs.key)),
  };
}

// The token expires when the actions object that started the check is destroyed. It is tested
// after each wait, before the container is touched again, because the container is held only by
// reference. Expiry in the first wait gives a "cancelled" failure without a request; in the
// second, the real outcome is returned but not recorded.
Task<UpdateCheckOutcome> runCheckNow(Container& container, std::weak_ptr<int> alive) {
  std::string installed = co_await container.future(installedAppVersionProvider);
  if (alive.expired()) co_return UpdateCheckFailed{"cancelled"};
  // The local pointer keeps the service alive while its check is suspended.
  const std::shared_ptr<UpdateCheckService> service = container.read(updateCheckServiceProvider);
  UpdateCheckOutcome outcome = co_await service->check(std::move(installed));
  if (alive.expired()) co_return outcome;
  // A failure leaves the stored moment as it was, so the schedule goes on counting from the last
  // check that got an answer.
  if (!std::holds_alternative<UpdateCheckFailed>(outcome)) {
    container.notifier(appUpdateSettingsProvider).recordSuccessfulCheck();
  }
  co_return outcome;
}

bool isDue(Container& container) {
  const AppUpdateSettings settings = container.read(appUpdateSettingsProvider);
  return isWeeklyUpdateCheckDue(settings.consent, settings.lastSuccessfulCheck, container.read(appUpdateClockProvider)());
}

Task<std::optional<UpdateCheckOutcome>> runIfDue(Container& container, std::weak_ptr<int> alive) {
  if (!isDue(container)) co_return std::nullopt;
  co_return co_await runCheckNow(container, std::move(alive));
}

// With empty preferences, the first start stores its moment and stays quiet. A start eight days
// later finds the consent still unset and asks. Asking stores nothing here; the answer comes back
// through answerConsent.
Task<AppUpdateStartupStep> runStartupStep(Container& container, std::weak_ptr<int> alive) {
  const AppUpdateSettings settings = container.read(appUpdateSettingsProvider);
  if (settings.consent == UpdateCheckConsent::unset) {
    const UpdateCheckMoment now = container.read(appUpdateClockProvider)();
    switch (unsetConsentStartup(settings.lastSuccessfulCheck, now)) {
      case UnsetConsentStartup::ask:
        co_return AppUpdateStartupAskConsent{};
      case UnsetConsentStartup::stampAndSkip:
        // No check has run at this point: the stamp only starts the week that must pass before the
        // question.
        container.notifier(appUpdateSettingsProvider).recordSuccessfulCheck();
        co_return AppUpdateStartupQuiet{};
      case UnsetConsentStartup::skip:
        co_return AppUpdateStartupQuiet{};
    }
  }
  // Enabled and disabled both arrive here, and the due test receives the consent along with the
  // two moments.
  std::optional<UpdateCheckOutcome> outcome = co_await runIfDue(container, std::move(alive));
  if (outcome) {
    if (auto* newer = std::get_if<UpdateCheckNewerAvailable>(&*outcome)) co_return *newer;
  }
  // Not due, up to date and failed all end here, so a failed check at start-up stays silent.
  co_return AppUpdateStartupQuiet{};
}

Task<std::optional<UpdateCheckOutcome>> runAnswerConsent(Container& container, std::weak_ptr<int> alive, bool yes) {
  // The answer is stored before the request, so a yes stands even if the check then fails.
  container.notifier(appUpdateSettingsProvider)
      .setConsent(yes ? UpdateCheckConsent::enabled : UpdateCheckConsent::disabled);
  if (!yes) co_return std::nullopt;
  co_return co_await runCheckNow(container, std::move(alive));
}

}  // namespace

AppUpdateSettings AppUpdateSettingsNotifier::build() { return settingsFromPrefs(*ref().watch(prefsStoreProvider)); }

void AppUpdateSettingsNotifier::setConsent(UpdateCheckConsent consent) {
  ref().read(prefsStoreProvider)->setString(kPrefsAppUpdateCheckConsent.key, std::string(updateCheckConsentName(consent)));
  // setState replaces the whole value, so the field that does not change has to be carried over.
  setState(AppUpdateSettings{consent, state().lastSuccessfulCheck});
}

void AppUpdateSettingsNotifier::setWeeklyCheckEnabled(bool on) {
  setConsent(on ? UpdateCheckConsent::enabled : UpdateCheckConsent::disabled);
}

void AppUpdateSettingsNotifier::recordSuccessfulCheck() {
  const UpdateCheckMoment now = ref().read(appUpdateClockProvider)();
  const std::int64_t ms = updateCheckMomentToMs(now);
  ref().read(prefsStoreProvider)->setInt(kPrefsAppUpdateLastCheckSuccessMs.key, ms);
  // The moment goes through milliseconds and back, so the state holds the same value that build
  // would read from the store.
  setState(AppUpdateSettings{state().consent, lastSuccessfulUpdateCheckFromPrefs(ms)});
}

// The shared token turns into a weak one in the call, so a running task does not keep this object
// alive.
Task<UpdateCheckOutcome> AppUpdateCheckActions::checkNow() { return runCheckNow(container_, alive_); }

Task<std::optional<UpdateCheckOutcome>> AppUpdateCheckActions::checkIfDueOnStartup() {
  return runIfDue(container_, alive_);
}

Task<AppUpdateStartupStep> AppUpdateCheckActions::startupStep() { return runStartupStep(container_, alive_); }

Task<std::optional<UpdateCheckOutcome>> AppUpdateCheckActions::answerConsent(bool yes) {
  return runAnswerConsent(container_, alive_, yes);
}

// constinit makes the compiler reject an initialiser that would have to run at start-up, so static
// initialisers in other files can already refer to these providers.
constinit const AsyncProvider<std::string> installedAppVersionProvider = makeAsyncProvider<std::string>(
    "installedAppVersionProvider", [](Ref&) { return readyTask(std::string(kInstalledAppVersion)); });

constinit const ComputedProvider<std::shared_ptr<UpdateCheckService>> updateCheckServiceProvider =
    makeProvider<std::shared_ptr<UpdateCheckService>>("updateCheckServiceProvider", [](Ref& ref) {
      return std::make_shared<UpdateCheckService>(
          std::make_shared<HttpLatestReleaseClient>(ref.read(httpsClientProvider)));
    });

constinit const ComputedProvider<std::shared_ptr<AppUpdateCheckActions>> appUpdateCheckProvider =
    makeProvider<std::shared_ptr<AppUpdateCheckActions>>(
        "appUpdateCheckProvider", [](Ref& ref) { return std::make_shared<AppUpdateCheckActions>(ref.container()); });

constinit const NotifierProvider<AppUpdateSettingsNotifier> appUpdateSettingsProvider =
    makeNotifierProvider<AppUpdateSettingsNotifier>("appUpdateSettingsProvider");

}  // namespace lumenar
