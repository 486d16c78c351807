/*
 * Parses the Markdown of an edition's texts with cmark and flattens its tree into a list of
 * blocks, each with runs of equally styled text. TreeWalk follows cmark's enter and exit events
 * and keeps the open quotes, lists, styles and links as counters and stacks, which each new block
 * or run copies. Links pass through classifyEditionLink during the walk, so a run carries either a
 * browser or page link or none.
 */
#include "features/reader/models/edition_markdown.h"

#include <cmark.h>

#include <cctype>
#include <memory>
#include <utility>

#include "core/bible_catalog/bible_meta.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme of a URI reference ("page" of "page:intro"), or none when the
// text has no valid scheme.
std::optional<std::string> schemeOf(std::string_view target) {
  // A colon at the start, a first character that is not a letter, or a character such as "/"
  // before the colon means no scheme, so "a/b:c" counts as a relative reference.
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = target.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return std::nullopt;
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  // Lower case lets "HTTPS" and "Page" match the plain comparisons in classifyEditionLink.
  return lowered(scheme);
}

// The path of a URI's part after its scheme and colon: without the
// authority ("//host"), the query and the fragment.
std::string_view uriPath(std::string_view rest) {
  if (rest.starts_with("//")) {
    const std::size_t pathStart = rest.find_first_of("/?#", 2);
    rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  }
  return rest.substr(0, rest.find_first_of("?#"));
}

std::string pageIdOf(std::string_view target) {
  const std::string_view rest = target.substr(target.find(':') + 1);
  std::string_view path = uriPath(rest);
  if (path.empty()) path = rest;
  std::string id;
  for (char c : path) {
    if (c != '/') id.push_back(c);
  }
  return std::string(trimOrmaxText(id));
}

// One open list. Nested lists each have their own frame, so an inner list does not disturb the
// outer numbering.
struct ListFrame {
  bool ordered = false;
  int next = 1;
  char delimiter = '.';
};

// Serves one run only: the document is moved out at the end, and the counters and stacks rely on
// starting empty.
class TreeWalk {
 public:
  MarkdownDocument run(cmark_node* root) {
    cmark_iter* iter = cmark_iter_new(root);
    // cmark reports a node with children twice, on entering and on leaving, but a leaf such as
    // text, code or a thematic break only on entering. That is why the leaf cases in visit ignore
    // the flag and still act once.
    for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE; event = cmark_iter_next(iter)) {
      visit(cmark_iter_get_node(iter), event == CMARK_EVENT_ENTER);
    }
    cmark_iter_free(iter);
    return std::move(document_);
  }

 private:
  void visit(cmark_node* node, bool entering) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_BLOCK_QUOTE: quoteDepth_ += entering ? 1 : -1; break;
      case CMARK_NODE_LIST: list(node, entering); break;
      case CMARK_NODE_ITEM:
        // An item has no text of its own, so its marker waits here until the first block inside it
        // is opened.
        if (entering) pendingMarker_ = itemMarker();
        break;
      case CMARK_NODE_PARAGRAPH: textBlock(MarkdownBlockKind::paragraph, 0, entering); break;
      case CMARK_NODE_HEADING:
        textBlock(MarkdownBlockKind::heading, cmark_node_get_heading_level(node), entering);
        break;
      case CMARK_NODE_CODE_BLOCK: literalBlock(MarkdownBlockKind::codeBlock, node, true); break;
      // Raw HTML is never markup: a block shows its source as plain text.
      case CMARK_NODE_HTML_BLOCK: literalBlock(MarkdownBlockKind::paragraph, node, false); break;
      case CMARK_NODE_THEMATIC_BREAK: emit(open(MarkdownBlockKind::thematicBreak, 0)); break;
      case CMARK_NODE_TEXT: text(literalOf(node), false); break;
      case CMARK_NODE_CODE: text(literalOf(node), true); break;
      case CMARK_NODE_SOFTBREAK: text(" ", false); break;
      case CMARK_NODE_LINEBREAK: text("\n", false); break;
      // An inline tag is dropped; the text around it stays.
      case CMARK_NODE_HTML_INLINE: break;
      case CMARK_NODE_EMPH: emphasis_ += entering ? 1 : -1; break;
      case CMARK_NODE_STRONG: strong_ += entering ? 1 : -1; break;
      case CMARK_NODE_LINK:
        if (entering) {
          const char* url = cmark_node_get_url(node);
          // A link that is not kept still pushes an empty entry, so that the pop on leaving
          // matches and an outer link comes back into force.
          links_.push_back(classifyEditionLink(url != nullptr ? url : ""));
        } else {
          links_.pop_back();
        }
        break;
      // An image is never fetched: its description (the children) is shown
      // as text, without the image's address.
      case CMARK_NODE_IMAGE:
      default: break;
    }
  }

  void list(cmark_node* node, bool entering) {
    if (!entering) {
      lists_.pop_back();
      return;
    }
    ListFrame frame;
    frame.ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    frame.next = cmark_node_get_list_start(node);
    frame.delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    lists_.push_back(frame);
  }

  std::string itemMarker() {
    if (lists_.empty() || !lists_.back().ordered) return "•";
    ListFrame& frame = lists_.back();
    // A list starting at 3 with parentheses gives "3)" and then "4)".
    return std::to_string(frame.next++) + frame.delimiter;
  }

  MarkdownBlock open(MarkdownBlockKind kind, int level) {
    MarkdownBlock block;
    block.kind = kind;
    block.headingLevel = level;
    block.quoteDepth = quoteDepth_;
    block.listDepth = static_cast<int>(lists_.size());
    // Taking the marker away leaves later blocks of the same item without one, so a second
    // paragraph is indented by listDepth but not marked again.
    block.listMarker = std::exchange(pendingMarker_, std::string());
    return block;
  }

  void emit(MarkdownBlock block) { document_.blocks.push_back(std::move(block)); }

  // The block is opened on entering, which fixes its depth and marker, and added to the document
  // on leaving, when text has gathered its runs.
  void textBlock(MarkdownBlockKind kind, int level, bool entering) {
    if (entering) {
      current_ = open(kind, level);
    } else if (current_) {
      emit(std::move(*current_));
      current_.reset();
    }
  }

  void literalBlock(MarkdownBlockKind kind, cmark_node* node, bool code) {
    std::string literal = literalOf(node);
    while (!literal.empty() && (literal.back() == '\n' || literal.back() == '\r')) literal.pop_back();
    // Returning before open keeps a waiting list marker for the next block.
    if (literal.empty()) return;
    MarkdownBlock block = open(kind, 0);
    MarkdownRun run;
    run.text = std::move(literal);
    run.code = code;
    block.runs.push_back(std::move(run));
    emit(std::move(block));
  }

  static std::string literalOf(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal != nullptr ? literal : "";
  }

  void text(std::string piece, bool code) {
    // Text counts only inside a paragraph or heading; code and HTML blocks build their run
    // themselves in literalBlock.
    if (!current_ || piece.empty()) return;
    MarkdownRun run;
    run.text = std::move(piece);
    run.strong = strong_ > 0;
    run.emphasis = emphasis_ > 0;
    run.code = code;
    // The innermost link decides; a nested link that is not kept leaves the
    // text plain.
    if (!links_.empty()) run.link = links_.back();
    std::vector<MarkdownRun>& runs = current_->runs;
    // cmark splits plain text into several nodes, for example around a soft break. Joining equal
    // neighbours turns "a", " " and "b" into the single run "a b".
    if (!runs.empty() && runs.back().strong == run.strong && runs.back().emphasis == run.emphasis &&
        runs.back().code == run.code && runs.back().link == run.link) {
      runs.back().text += run.text;
      return;
    }
    runs.push_back(std::move(run));
  }

  MarkdownDocument document_;
  std::optional<MarkdownBlock> current_;
  std::vector<ListFrame> lists_;
  std::vector<std::optional<EditionLink>> links_;
  std::string pendingMarker_;
  int quoteDepth_ = 0;
  int strong_ = 0;
  int emphasis_ = 0;
};

}  // namespace

// Targets without a scheme and schemes other than http, https and page give no link, so their text
// is shown plain. A web address must also pass isHttpUrl and is kept exactly as written.
std::optional<EditionLink> classifyEditionLink(std::string_view target) {
  const std::optional<std::string> scheme = schemeOf(target);
  if (!scheme) return std::nullopt;
  if (*scheme == "http" || *scheme == "https") {
    if (!isHttpUrl(target)) return std::nullopt;
    return EditionLink{EditionLinkKind::browser, std::string(target)};
  }
  if (*scheme == "page") return EditionLink{EditionLinkKind::page, pageIdOf(target)};
  return std::nullopt;
}

MarkdownDocument parseEditionMarkdown(std::string_view markdown) {
  // The tree is freed on return. That is possible because the walk copies every literal and
  // address into strings, so the document holds no pointer into it.
  const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> root(
      cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT), &cmark_node_free);
  if (!root) return {};
  return TreeWalk().run(root.get());
}

}  // namespace lumenar
