#pragma once

// The edition selector of the reader and search toolbars as plain values:
// the edition it shows, its menu, what a menu result does, and when it opens
// the information dialog of an edition whose usage notice is pending (once
// per visible period and edition, and again whenever the user picks it).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "features/reader/providers/bible_usage_notice_provider.h"

namespace lumenar {

inline constexpr std::string_view kManageBiblesMenuValue = "__manage_bibles__";
inline constexpr double kEditionSelectorWidth = 180;

// The selected edition when it is offered, else the first offered one.
// `editionIds` is never empty.
std::string editionSelectorEffectiveAbbr(const std::vector<std::string>& editionIds,
                                         const std::optional<std::string>& selectedAbbr);

// The edition's name when the catalog knows it and the name is not empty,
// else the id.
std::string editionSelectorLabel(const BibleCatalog& catalog, const std::string& id);

struct EditionMenuEntry {
  enum class Kind { edition, divider, manage };
  Kind kind = Kind::edition;
  std::string label{};
  std::string value{};
  bool checked = false;

  bool operator==(const EditionMenuEntry&) const = default;
};

// Every offered edition in order (the effective one checked), a divider, and
// the manage entry.
std::vector<EditionMenuEntry> editionSelectorMenu(const BibleCatalog& catalog, const std::vector<std::string>& editionIds,
                                                  const std::optional<std::string>& selectedAbbr,
                                                  const std::string& manageLabel);

struct EditionMenuChoice {
  enum class Kind { none, manage, select };
  Kind kind = Kind::none;
  std::string abbr{};

  bool operator==(const EditionMenuChoice&) const = default;
};

// A dismissed menu does nothing; the manage entry only manages; any other
// value selects that edition (also the one already checked).
EditionMenuChoice editionMenuChoice(const std::optional<std::string>& result);

// When the selector opens the information dialog. The widget reports its
// visibility checks (after its first frame, and after every rebuild with a
// new configuration) and picks, and performs what comes back: first close an
// information dialog of another edition, then open the dialog when asked, and
// report its closing.
class EditionSelectorPrompts {
 public:
  struct Step {
    // Close a registered dialog whose edition differs ("" closes any).
    std::optional<std::string> dismissUnless{};
    // Open the information dialog of this edition.
    std::optional<std::string> openDialogFor{};

    bool operator==(const Step&) const = default;
  };

  // A visibility check: `visible` is false while an ancestor keeps the
  // selector offstage (an inactive tab); `meta` is the shown edition's.
  Step shownCheck(bool initial, bool visible, const BibleMeta* meta, const DismissedUsageNotices& dismissed);
  // The user picked the edition of `meta` in the menu.
  Step picked(const BibleMeta* meta, const DismissedUsageNotices& dismissed);
  // The dialog opened by this selector closed; `stillPending` when its notice
  // was not dismissed.
  void dialogClosed(const std::string& editionKey, bool stillPending);

  bool prompting() const { return prompting_; }

 private:
  Step maybePrompt(bool picked, const BibleMeta* meta, const DismissedUsageNotices& dismissed);

  bool prompting_ = false;
  bool wasShown_ = false;
  std::optional<std::string> lastPromptedKey_;
  std::optional<std::string> lastEditionKey_;
};

}  // namespace lumenar
