/*
 * Builds the messages of the update check and opens the one that fits an outcome. Each dialog is
 * an UpdateMessageBox inside a compact dialog route; the plain messages share showClosable, while
 * the consent question builds its own box without a close button in the header. Outcomes flow
 * through handleCheckOutcome, which the consent answer and a manual check call with a different
 * manual flag. Steps that wait hold their place as a WeakWidget but the container by plain
 * reference, so the container must outlive them.
 */
#include "features/app_update/widgets/update_dialogs.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <utility>

#include "core/base/error.h"
#include "core/modules/https/download_server.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/dialog_body_text.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_update/models/update_dialog_model.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/widgets/open_url_in_browser.h"
#include "features/app_update/widgets/weak_widget.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// Read anew for each dialog, so its texts follow the locale in force when it opens.
AppLocalizations l10nOf(Container& container) { return AppLocalizations(container.read(effectiveUiLocaleProvider)); }

// The content of one of these dialogs: the header, one sentence, and a row
// of buttons at the end.
class UpdateMessageBox : public Gtk::Box {
 public:
  UpdateMessageBox(DesktopDialogRoute& dialog, const std::string& name, const std::string& title,
                   const std::string& text, const std::string* closeTooltip)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog) {
    set_name(name);
    // A null closeTooltip gives a header without a close button, as the consent question needs.
    if (closeTooltip) {
      pack_start(*Gtk::make_managed<DesktopDialogHeader>(title, [this] { dialog_.close(); }, *closeTooltip),
                 Gtk::PACK_SHRINK);
    } else {
      pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
    }
    text_.set_text(text);
    text_.set_name(name + "-text");
    styleDialogBodyText(text_);
    pack_start(text_, Gtk::PACK_SHRINK);
    buttons_.set_halign(Gtk::ALIGN_END);
    buttons_.set_margin_start(24);
    buttons_.set_margin_end(24);
    buttons_.set_margin_bottom(20);
    pack_start(buttons_, Gtk::PACK_SHRINK);
  }

  // Buttons stand in the order they are added. The handler is connected through lifetime_, a
  // member of the box, and so is tied to the box rather than to the caller.
  Gtk::Button& addButton(const std::string& name, const std::string& label, std::function<void()> pressed,
                         bool emphasised = false) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->set_name(name);
    if (emphasised) button->get_style_context()->add_class("suggested-action");
    buttons_.pack_start(*button, Gtk::PACK_SHRINK);
    lifetime_.connect(button->signal_clicked(), std::move(pressed));
    return *button;
  }

  DesktopDialogRoute& dialog() { return dialog_; }

 private:
  DesktopDialogRoute& dialog_;
  Gtk::Label text_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
  WidgetLifetime lifetime_;
};

// Reduces a dialog's optional answer to the bare fact that it closed: the completion settles
// whatever the answer is, even none. The completer is copied into the callback because this
// function returns before the dialog closes.
Completion<void> closedOnly(Completion<std::optional<bool>> shown) {
  Completer<void> closed;
  shown.then([closed](const std::optional<bool>&) { closed.complete(); });
  return closed.completion();
}

// A message dialog with a close button in its header and a "Close" button.
Completion<void> showClosable(Gtk::Widget& place, Container& container, const std::string& name,
                              const std::string& title, const std::string& text,
                              std::function<void(UpdateMessageBox&)> addMore = {}) {
  const AppLocalizations l10n = l10nOf(container);
  return closedOnly(DesktopDialogShell::showCompact<bool>(
      place, [l10n, name, title, text, addMore](DesktopDialogRoute& dialog) -> Gtk::Widget& {
        auto* box = Gtk::make_managed<UpdateMessageBox>(dialog, name, title, text, &l10n.appUpdateClose());
        // Extra buttons go in first, which puts them before Close in the row.
        if (addMore) addMore(*box);
        box->addButton(name + "-close", l10n.appUpdateClose(), [box] { box->dialog().close(); });
        return *box;
      }));
}

}  // namespace

Completion<void> showUpdateAvailableDialog(Gtk::Widget& place, Container& container, const std::string& version,
                                           const std::optional<std::string>& url) {
  const AppLocalizations l10n = l10nOf(container);
  const std::optional<std::string> browsable = browsableHttpUrl(url);
  return showClosable(place, container, "update-available", l10n.appUpdateAvailableTitle(),
                      l10n.appUpdateAvailableText(version), [&container, browsable, l10n](UpdateMessageBox& box) {
                        if (!browsable) return;
                        // The box, not the original place, is passed on: visitDownloadPage keeps
                        // it weakly, so a failure that arrives after this dialog has gone shows
                        // nothing.
                        box.addButton("visit-download-page", l10n.appUpdateVisitDownloadPage(),
                                      [&box, &container, browsable] { visitDownloadPage(box, container, *browsable); });
                      });
}

Completion<void> showUpdateUpToDateDialog(Gtk::Widget& place, Container& container) {
  const AppLocalizations l10n = l10nOf(container);
  return showClosable(place, container, "update-up-to-date", l10n.appUpdateUpToDateTitle(),
                      l10n.appUpdateUpToDateText());
}

Completion<void> showUpdateFailedDialog(Gtk::Widget& place, Container& container, const std::string& message) {
  const AppLocalizations l10n = l10nOf(container);
  return showClosable(place, container, "update-failed", l10n.appUpdateFailedTitle(), l10n.appUpdateFailedText(message));
}

Completion<void> showUpdateConsentDialog(Gtk::Widget& place, Container& container) {
  const AppLocalizations l10n = l10nOf(container);
  // Completed by hand rather than through closedOnly, since the answer must still be stored and a
  // check may follow after the dialog has closed.
  Completer<void> done;
  const WeakWidget weakPlace(place);
  DesktopDialogShell::showCompact<bool>(
      place,
      [l10n](DesktopDialogRoute& dialog) -> Gtk::Widget& {
        auto* box = Gtk::make_managed<UpdateMessageBox>(dialog, "update-consent", l10n.appUpdateConsentTitle(),
                                                        l10n.appUpdateConsentText(downloadServerHost()), nullptr);
        box->addButton("update-consent-no", l10n.appUpdateNo(), [box] { box->dialog().close(false); });
        box->addButton("update-consent-yes", l10n.appUpdateYes(), [box] { box->dialog().close(true); }, true);
        return *box;
      },
      false)
      .then([&container, weakPlace, done](const std::optional<bool>& answer) {
        // Without a place or an answer nothing is passed to answerConsent, yet done is completed,
        // or whoever waits for it would hang.
        if (!weakPlace.get() || !answer) {
          done.complete();
          return;
        }
        container.read(appUpdateCheckProvider)
            ->answerConsent(*answer)
            .onSettled([&container, weakPlace, done](TaskResult<std::optional<UpdateCheckOutcome>> result) {
              // Looked up again, because the widget may have gone while the answer was stored and
              // the check ran. An error or an empty outcome shows nothing.
              Gtk::Widget* place = weakPlace.get();
              if (place && !result.hasError()) {
                if (std::optional<UpdateCheckOutcome> outcome = result.get()) {
                  // With manual false, up to date and failed outcomes stay silent. The call does
                  // not wait for a dialog it opens, so done completes while that dialog is still
                  // up.
                  handleCheckOutcome(*place, container, false, *outcome);
                }
              }
              done.complete();
            });
      });
  return done.completion();
}

void handleCheckOutcome(Gtk::Widget& place, Container& container, bool manual, const UpdateCheckOutcome& outcome) {
  // The std::get calls below rely on updateDialogForOutcome choosing updateAvailable only for
  // UpdateCheckNewerAvailable and failed only for UpdateCheckFailed; a mismatch would throw
  // std::bad_variant_access.
  switch (updateDialogForOutcome(outcome, manual)) {
    case UpdateDialogKind::none:
      return;
    case UpdateDialogKind::updateAvailable: {
      const auto& newer = std::get<UpdateCheckNewerAvailable>(outcome);
      showUpdateAvailableDialog(place, container, newer.version, newer.url);
      return;
    }
    case UpdateDialogKind::upToDate:
      showUpdateUpToDateDialog(place, container);
      return;
    case UpdateDialogKind::failed:
      showUpdateFailedDialog(place, container, std::get<UpdateCheckFailed>(outcome).message);
      return;
  }
}

void handleManualUpdateCheck(Gtk::Widget& place, Container& container) {
  // The check can outlast the widget, so the callback gets a weak hold and not the reference.
  const WeakWidget weakPlace(place);
  container.read(appUpdateCheckProvider)->checkNow().onSettled([&container, weakPlace](TaskResult<UpdateCheckOutcome> result) {
    Gtk::Widget* place = weakPlace.get();
    if (!place) return;
    // checkNow turns every failure into an outcome; an error here is a bug
    // of ours, still reported as a failed check.
    const UpdateCheckOutcome outcome =
        result.hasError() ? UpdateCheckOutcome(UpdateCheckFailed{describeError(result.error())}) : result.get();
    // With manual true the user has asked, so up to date and failures get a dialog as well.
    handleCheckOutcome(*place, container, true, outcome);
  });
}

void visitDownloadPage(Gtk::Widget& place, Container& container, const std::string& url) {
  const WeakWidget weakPlace(place);
  openUrlInBrowser(container, url, [&container, weakPlace](bool opened) {
    if (opened) return;
    Gtk::Widget* place = weakPlace.get();
    if (!place) return;
    // The link failure borrows the dialog of a failed check, with its own sentence as the message.
    showUpdateFailedDialog(*place, container, l10nOf(container).appUpdateDownloadLinkFailed());
  });
}

}  // namespace lumenar
