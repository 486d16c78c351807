#pragma once

// Dresses one plain text by a typographic profile: quotes, apostrophes,
// dashes, ellipsis, the oe ligature and the spaces around punctuation.

#include <string>
#include <string_view>

#include "core/formatting/typographic_profile/typographic_profile.h"

namespace lumenar {

// `startingQuoteLevel` is the quote depth in force where the text begins: 1
// means the text already stands inside level-1 quotes, so its own outermost
// quotes take level 2. Pure and safe to call from several threads at once;
// each thread reuses one grapheme break iterator and its scratch buffers.
std::u16string applyTypographicRules(const TypographicProfile& profile, std::u16string_view text,
                                     int startingQuoteLevel = 0);

}  // namespace lumenar
