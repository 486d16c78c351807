/*
 * Turns the offered edition ids and an optional selection into menu entries, and a menu result
 * back into a choice. Separately, a small state machine decides when an information dialog opens:
 * shownCheck and picked both go through maybePrompt, which raises prompting_ as it asks for a
 * dialog. While that flag is up maybePrompt returns an empty step, so a step with openDialogFor
 * must be answered by dialogClosed. A visible shownCheck has to come before picked, or nothing
 * opens.
 */
#include "features/reader/models/edition_selector_model.h"

#include <algorithm>

namespace lumenar {

std::string editionSelectorEffectiveAbbr(const std::vector<std::string>& editionIds,
                                         const std::optional<std::string>& selectedAbbr) {
  if (selectedAbbr && std::find(editionIds.begin(), editionIds.end(), *selectedAbbr) != editionIds.end()) {
    return *selectedAbbr;
  }
  return editionIds.empty() ? std::string() : editionIds.front();
}

std::string editionSelectorLabel(const BibleCatalog& catalog, const std::string& id) {
  const OrmaxBible* edition = catalog.byAbbr(id);
  if (edition != nullptr && !edition->meta().name.empty()) return edition->meta().name;
  return id;
}

std::vector<EditionMenuEntry> editionSelectorMenu(const BibleCatalog& catalog, const std::vector<std::string>& editionIds,
                                                  const std::optional<std::string>& selectedAbbr,
                                                  const std::string& manageLabel) {
  // Checking against the effective edition keeps one entry checked when the selection is absent or
  // not offered.
  const std::string effective = editionSelectorEffectiveAbbr(editionIds, selectedAbbr);
  std::vector<EditionMenuEntry> entries;
  for (const std::string& id : editionIds) {
    entries.push_back({EditionMenuEntry::Kind::edition, editionSelectorLabel(catalog, id), id, id == effective});
  }
  entries.push_back({EditionMenuEntry::Kind::divider, {}, {}, false});
  entries.push_back({EditionMenuEntry::Kind::manage, manageLabel, std::string(kManageBiblesMenuValue), false});
  return entries;
}

EditionMenuChoice editionMenuChoice(const std::optional<std::string>& result) {
  if (!result) return {};
  if (*result == kManageBiblesMenuValue) return {EditionMenuChoice::Kind::manage, {}};
  return {EditionMenuChoice::Kind::select, *result};
}

EditionSelectorPrompts::Step EditionSelectorPrompts::shownCheck(bool initial, bool visible, const BibleMeta* meta,
                                                                const DismissedUsageNotices& dismissed) {
  const std::string key = meta != nullptr ? meta->editionKey() : std::string();
  // Needs a known previous key: going from A to no edition and then to B is no change, because the
  // reset below forgets A.
  const bool changed = lastEditionKey_ && !key.empty() && key != *lastEditionKey_;
  if (!key.empty()) {
    lastEditionKey_ = key;
  } else {
    lastEditionKey_.reset();
  }
  // Hiding ends the visible period, so the same edition may prompt again at the next showing.
  // prompting_ stays as it is, since an open dialog still has to report its closing.
  if (!visible) {
    wasShown_ = false;
    lastPromptedKey_.reset();
    return {};
  }
  const bool becameVisible = !wasShown_;
  wasShown_ = true;
  if (changed) lastPromptedKey_.reset();
  if (!initial && !becameVisible && !changed) return {};
  Step step = maybePrompt(false, meta, dismissed);
  // A changed edition closes another edition's dialog even when nothing is
  // prompted (the selector is busy with its own dialog, say).
  if (changed && !step.dismissUnless) step.dismissUnless = key;
  return step;
}

EditionSelectorPrompts::Step EditionSelectorPrompts::picked(const BibleMeta* meta,
                                                            const DismissedUsageNotices& dismissed) {
  return maybePrompt(true, meta, dismissed);
}

void EditionSelectorPrompts::dialogClosed(const std::string& editionKey, bool stillPending) {
  prompting_ = false;
  // Remembering the key stops later checks from reopening a dialog the user closed without
  // dismissing the notice; picked ignores it.
  if (stillPending) {
    lastPromptedKey_ = editionKey;
  } else {
    lastPromptedKey_.reset();
  }
}

EditionSelectorPrompts::Step EditionSelectorPrompts::maybePrompt(bool picked, const BibleMeta* meta,
                                                                 const DismissedUsageNotices& dismissed) {
  if (prompting_ || !wasShown_) return {};
  Step step;
  // Set before the pending test, so that switching to an edition without a pending notice still
  // closes the other edition's dialog.
  step.dismissUnless = meta != nullptr ? meta->editionKey() : std::string();
  if (meta == nullptr || !usageNoticePending(*meta, dismissed)) return step;
  if (!picked && lastPromptedKey_ == meta->editionKey()) return step;
  prompting_ = true;
  step.openDialogFor = meta->editionKey();
  return step;
}

}  // namespace lumenar
