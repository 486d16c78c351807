/*
 * Turns an edition's metadata into the values that the information button and its dialog show.
 * Optional texts are tested through present, so a field of blanks counts as missing for the button
 * and the dialog alike. initialEditionDialogSelection gives the first selection, and
 * editionInfoContent builds the whole content anew from the metadata and a selection, keeping
 * nothing between calls. The registry at the end is the only state held here: the key and the
 * close function of one open dialog.
 */
#include "features/reader/models/edition_info_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// The trimmed text, or none when that leaves nothing.
std::optional<std::string> present(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimOrmaxText(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The form of std::equal with both ends gives false for different lengths, so a prefix does not
// match. The casts are needed because std::tolower is undefined for a negative char, which a byte
// of a non-ASCII letter can be.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool editionHasUsage(const BibleMeta& meta) { return present(meta.usageConditions).has_value(); }

bool editionHasPageList(const BibleMeta& meta) { return editionHasUsage(meta) || !meta.pages.empty(); }

bool editionHasDisplayableNotice(const BibleMeta& meta) {
  return present(meta.copyright) || present(meta.copyrightPublication) || editionHasUsage(meta) ||
         !meta.pages.empty() || present(meta.titleLong) || present(meta.author) || present(meta.publisher) ||
         present(meta.publisherWeb);
}

EditionInfoIcon editionInfoPaletteIcon(const BibleMeta& meta) {
  return editionHasUsage(meta) ? EditionInfoIcon::copyright : EditionInfoIcon::info;
}

EditionInfoButtonState editionInfoButtonState(const BibleMeta* meta, const AppLocalizations& l10n) {
  EditionInfoButtonState state;
  if (meta == nullptr) return state;
  state.shown = true;
  if (!editionHasDisplayableNotice(*meta)) return state;
  state.enabled = true;
  if (editionHasUsage(*meta)) {
    state.icon = EditionInfoIcon::copyright;
    state.primaryColour = true;
    state.tooltip = l10n.editionInfoUsageLimits();
  } else {
    state.tooltip = l10n.editionInfoAbout();
  }
  return state;
}

EditionDialogSelection initialEditionDialogSelection(const BibleMeta& meta, const DismissedUsageNotices& dismissed) {
  const bool pending = !dismissed.contains(meta.editionKey());
  // Without pages this selects the usage conditions even when the edition has none;
  // editionInfoContent then finds no usage and leaves the selected text unset. With pages,
  // dismissed usage conditions give way to page 0.
  if (meta.pages.empty() || (editionHasUsage(meta) && pending)) return EditionDialogSelection::usageConditions();
  return {false, 0};
}

EditionInfoContent editionInfoContent(const BibleMeta& meta, const EditionDialogSelection& selection,
                                      const AppLocalizations& l10n) {
  EditionInfoContent content;
  content.title = present(meta.title).value_or(meta.name);
  content.titleLong = present(meta.titleLong);
  const std::optional<std::string> author = present(meta.author);
  const std::optional<std::string> publisher = present(meta.publisher);
  // Both values are already trimmed, so "ACME " and "Acme" become one section, which keeps the
  // author's spelling.
  if (author && publisher && equalIgnoringCase(*author, *publisher)) {
    content.sections.push_back({l10n.editionInfoAuthorAndPublisher(), *author});
  } else {
    if (author) content.sections.push_back({l10n.editionInfoAuthor(), *author});
    if (publisher) content.sections.push_back({l10n.editionInfoPublisher(), *publisher});
  }
  content.publisherWeb = present(meta.publisherWeb);
  if (content.publisherWeb) content.publisherWebLabel = publisherWebDisplayLabel(*content.publisherWeb);

  const std::optional<std::string> copyright = present(meta.copyright);
  if (copyright) content.copyright = parseEditionMarkdown(*copyright);
  content.publicationNotice = present(meta.copyrightPublication);
  // The title is left out because it is there for every edition; only the lines below it count as
  // identity that needs a gap.
  const bool identity = content.titleLong || !content.sections.empty() || content.publisherWeb;
  const bool hasUsage = editionHasUsage(meta);
  const bool pageList = hasUsage || !meta.pages.empty();
  content.gapAfterIdentity = identity && (copyright || content.publicationNotice || pageList);

  if (pageList) {
    content.gapBeforePages = copyright || content.publicationNotice;
    if (hasUsage) {
      content.pageButtons.push_back({l10n.editionInfoUsageLimits(), EditionDialogSelection::usageConditions(),
                                     selection.usage});
    }
    for (std::size_t i = 0; i < meta.pages.size(); ++i) {
      const EditionDialogSelection page{false, i};
      // The comparison covers both fields, so while the usage conditions are selected no page
      // button is marked, even though their pageIndex is 0 as well.
      content.pageButtons.push_back({meta.pages[i].title, page, selection == page});
    }
    // A selection that does not fit the edition, such as page 3 of 2 or usage without conditions,
    // shows no text and no footer. hasUsage also guarantees that the optional dereferenced below
    // holds a value.
    if (selection.usage && hasUsage) {
      content.selectedText = parseEditionMarkdown(*meta.usageConditions);
      content.showsUsageFooter = true;
    } else if (!selection.usage && selection.pageIndex < meta.pages.size()) {
      content.selectedText = parseEditionMarkdown(meta.pages[selection.pageIndex].body);
    }
  }
  return content;
}

std::string publisherWebDisplayLabel(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  const std::string_view rest = address.substr(scheme + 3);
  // Without a path, query or fragment this is npos, and the host is then all of the rest.
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, authorityEnd);
  // Drops the user part: "user@host:80" becomes "host:80" here and "host" once the port is cut.
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  // An IPv6 host has colons of its own, so it is cut after its bracket instead of at the last
  // colon: "[::1]:80" gives "[::1]". Without a closing bracket npos + 1 wraps to 0, the host is
  // empty and the full address is returned.
  if (host.starts_with('[')) {
    host = host.substr(0, host.find(']') + 1);
  } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::string(address);
  std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  // The query and fragment go first, so that the slash before them is last and can be removed:
  // "/a/b/?q" becomes "/a/b/", then "/a/b".
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty() || path == "/") return std::string(host);
  if (path.ends_with('/')) path.remove_suffix(1);
  return std::string(host) + std::string(path);
}

EditionLinkAction editionLinkAction(const std::optional<EditionLink>& link, const std::vector<BiblePage>& pages) {
  if (!link) return {};
  if (link->kind == EditionLinkKind::browser) return {EditionLinkAction::Kind::openBrowser, link->target, 0};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].id == link->target) return {EditionLinkAction::Kind::selectPage, {}, i};
  }
  return {};
}

// Replaces an earlier registration without calling its close function; a caller that wants the
// earlier dialog closed uses dismissUnless first.
void EditionInfoDialogRegistry::registerOpen(std::string editionKey, std::function<void()> close) {
  openKey_ = std::move(editionKey);
  close_ = std::move(close);
}

void EditionInfoDialogRegistry::clear(std::string_view editionKey) {
  // An empty openKey_ differs from every key, so clearing twice, or after dismissUnless, does
  // nothing.
  if (openKey_ != editionKey) return;
  openKey_.reset();
  close_ = nullptr;
}

bool EditionInfoDialogRegistry::dismissUnless(std::string_view editionKey) {
  if (!openKey_ || *openKey_ == editionKey) return false;
  // Ends the registration first: closing may destroy the dialog, which then
  // finds nothing of its own to clear.
  std::function<void()> close = std::exchange(close_, nullptr);
  openKey_.reset();
  if (close) close();
  return true;
}

EditionInfoDialogRegistry& editionInfoDialogRegistry() {
  static EditionInfoDialogRegistry registry;
  return registry;
}

}  // namespace lumenar
