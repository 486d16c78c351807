#pragma once

// The edition information button and dialog as plain values: when the
// button shows and what it looks like, what the dialog lists for an edition
// (identity, copyright, page buttons, the selected text, the usage footer),
// where it opens, what a link in its texts does, and the one dialog that is
// registered as open so that a caller can close the dialog of another
// edition.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_meta.h"
#include "features/reader/models/edition_markdown.h"
#include "features/reader/providers/bible_usage_notice_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The trimmed usage conditions are not empty.
bool editionHasUsage(const BibleMeta& meta);
// Usage conditions or at least one page.
bool editionHasPageList(const BibleMeta& meta);
// Something worth a dialog: copyright, publication notice, usage
// conditions, a page, long title, author, publisher or web address (the
// title and the name do not count).
bool editionHasDisplayableNotice(const BibleMeta& meta);

enum class EditionInfoIcon { info, copyright };

// The command palette's icon for the edition: copyright when it has usage.
EditionInfoIcon editionInfoPaletteIcon(const BibleMeta& meta);

struct EditionInfoButtonState {
  // False without an edition: an empty box.
  bool shown = false;
  EditionInfoIcon icon = EditionInfoIcon::info;
  // The copyright icon is drawn in the primary colour.
  bool primaryColour = false;
  bool enabled = false;
  std::optional<std::string> tooltip{};

  bool operator==(const EditionInfoButtonState&) const = default;
};

EditionInfoButtonState editionInfoButtonState(const BibleMeta* meta, const AppLocalizations& l10n);

// What the dialog shows below its identity: the usage conditions, or page
// `pageIndex`.
struct EditionDialogSelection {
  bool usage = false;
  std::size_t pageIndex = 0;

  static EditionDialogSelection usageConditions() { return {true, 0}; }
  bool operator==(const EditionDialogSelection&) const = default;
};

// On the usage conditions when they are pending or there is no page, else on
// the first page.
EditionDialogSelection initialEditionDialogSelection(const BibleMeta& meta, const DismissedUsageNotices& dismissed);

struct EditionInfoSection {
  std::string label{};
  std::string value{};

  bool operator==(const EditionInfoSection&) const = default;
};

struct EditionInfoPageButton {
  std::string label{};
  EditionDialogSelection selection{};
  // Drawn as a tonal filled button; the others as text buttons.
  bool selected = false;

  bool operator==(const EditionInfoPageButton&) const = default;
};

struct EditionInfoContent {
  // The trimmed title, else the name.
  std::string title{};
  std::optional<std::string> titleLong{};
  // "Author and publisher" when both are set and equal ignoring case, else
  // "Author" and "Publisher" for those that are set.
  std::vector<EditionInfoSection> sections{};
  // The publisher's address and its display label.
  std::optional<std::string> publisherWeb{};
  std::string publisherWebLabel{};
  // 16 pixels between the identity and what follows.
  bool gapAfterIdentity = false;
  std::optional<MarkdownDocument> copyright{};
  // The copy button; it copies publicationNotice, which is not displayed.
  std::optional<std::string> publicationNotice{};
  // 16 pixels between the copyright row and the page buttons.
  bool gapBeforePages = false;
  // "Usage limits" first when the edition has usage, then each page.
  std::vector<EditionInfoPageButton> pageButtons{};
  std::optional<MarkdownDocument> selectedText{};
  // The check box and "Got it", while the usage conditions are shown.
  bool showsUsageFooter = false;

  bool operator==(const EditionInfoContent&) const = default;
};

EditionInfoContent editionInfoContent(const BibleMeta& meta, const EditionDialogSelection& selection,
                                      const AppLocalizations& l10n);

// The host and path of an address without one trailing "/" (the host alone
// for an empty path or "/"); the address itself when it has no host.
std::string publisherWebDisplayLabel(std::string_view address);

// What a link of the dialog's texts does.
struct EditionLinkAction {
  enum class Kind { none, openBrowser, selectPage };
  Kind kind = Kind::none;
  std::string url{};
  std::size_t pageIndex = 0;

  bool operator==(const EditionLinkAction&) const = default;
};

// A browser link opens its address; a page link selects the first page with
// exactly that id, or does nothing when there is none.
EditionLinkAction editionLinkAction(const std::optional<EditionLink>& link, const std::vector<BiblePage>& pages);

// The information dialog registered as open: the last one to have shown its
// first frame. Callers close the dialog of another edition when the edition
// in view changes. One registry serves the application (its screens run on
// one thread).
class EditionInfoDialogRegistry {
 public:
  // A dialog of `editionKey` is now the open one; `close` removes it.
  void registerOpen(std::string editionKey, std::function<void()> close);
  // A dialog of `editionKey` went away: the registration ends when it is
  // still its own (a newer dialog's is left alone).
  void clear(std::string_view editionKey);
  // Closes the registered dialog when its edition differs from `editionKey`
  // ("" closes any) and ends the registration; true when one closed.
  bool dismissUnless(std::string_view editionKey);

  std::optional<std::string> openEditionKey() const { return openKey_; }

 private:
  std::optional<std::string> openKey_;
  std::function<void()> close_;
};

EditionInfoDialogRegistry& editionInfoDialogRegistry();

}  // namespace lumenar
