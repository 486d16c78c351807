#include "core/search/shared_verse_text.h"

#include <utility>

namespace lumenar {

SharedVerseText::SharedVerseText(std::u16string text)
    : text_(std::make_shared<const std::u16string>(std::move(text))) {}

SharedVerseText SharedVerseText::sharing(std::shared_ptr<const void> owner, const std::u16string& text) {
  SharedVerseText shared;
  // The aliasing constructor: one reference on the owner, none on the text.
  shared.text_ = std::shared_ptr<const std::u16string>(std::move(owner), &text);
  return shared;
}

const std::u16string& SharedVerseText::empty() {
  static const std::u16string none;
  return none;
}

}  // namespace lumenar
