#pragma once

// An edition's Markdown text (copyright, usage conditions, a page) on
// screen: one wrapping label per block, every text escaped into Pango
// markup. A link is drawn as a link but its address is never handed to the
// label: the label only knows the link's number, and a click reports the
// link the parser classified, so nothing of the source decides what opens.

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "features/reader/models/edition_markdown.h"

namespace lumenar {

// The Pango markup of one block's runs; links become <a href="N"> with N
// their index in `links`, to which they are appended.
std::string editionMarkdownMarkup(const MarkdownBlock& block, std::vector<EditionLink>& links);

class EditionMarkdownView : public Gtk::Box {
 public:
  explicit EditionMarkdownView(std::function<void(const EditionLink&)> onLink);

  void setDocument(const MarkdownDocument& document);

 private:
  std::function<void(const EditionLink&)> onLink_;
  std::vector<EditionLink> links_;
};

}  // namespace lumenar
