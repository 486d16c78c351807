#pragma once

// The Markdown texts of an edition (copyright, usage conditions, pages) as a
// plain model of blocks and styled runs, parsed with cmark. Editions may come
// from downloaded modules, so nothing of the source is trusted: raw HTML is
// never markup (inline tags are dropped, an HTML block shows as plain text),
// images are never fetched (their alt text shows), and of the links only
// "http"/"https" ones open the browser and "page:" ones select a page of the
// edition; every other link is plain text. The widget maps runs to text tags.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

enum class EditionLinkKind { browser, page };

struct EditionLink {
  EditionLinkKind kind = EditionLinkKind::browser;
  // The address as written (browser), or the page id (page).
  std::string target{};

  bool operator==(const EditionLink&) const = default;
};

// What a link target does: "http" and "https" (any case) open the browser
// with the target as written; "page:" selects the page whose id is the
// target's path, or everything after "page:" when the path is empty, with
// every "/" removed and trimmed ("page:intro", "page://intro"). None for any
// other target, which stays plain text.
std::optional<EditionLink> classifyEditionLink(std::string_view target);

struct MarkdownRun {
  // UTF-8; "\n" for a hard line break.
  std::string text{};
  bool strong = false;
  bool emphasis = false;
  bool code = false;
  std::optional<EditionLink> link{};

  bool operator==(const MarkdownRun&) const = default;
};

enum class MarkdownBlockKind { paragraph, heading, codeBlock, thematicBreak };

struct MarkdownBlock {
  MarkdownBlockKind kind = MarkdownBlockKind::paragraph;
  // 1 to 6 for a heading.
  int headingLevel = 0;
  // How many block quotes and lists the block stands in.
  int quoteDepth = 0;
  int listDepth = 0;
  // The first block of a list item carries its marker: "•", or the item's
  // number and delimiter ("3.", "3)").
  std::string listMarker{};
  std::vector<MarkdownRun> runs{};

  bool operator==(const MarkdownBlock&) const = default;
};

struct MarkdownDocument {
  std::vector<MarkdownBlock> blocks{};

  bool operator==(const MarkdownDocument&) const = default;
};

// Never fails; an empty or blank text gives no block.
MarkdownDocument parseEditionMarkdown(std::string_view markdown);

}  // namespace lumenar
