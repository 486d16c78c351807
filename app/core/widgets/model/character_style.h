#pragma once

// The look of the four character styles that verse texts and note runs
// carry ("add", "em", "wj", "nd"): the single place where it is decided.
// Callers merge the style of each open name, oldest first, into the style
// built so far, so a later name wins on a property both set.

#include <string_view>

#include "core/widgets/model/rich_text.h"

namespace lumenar {

// "add" italic; "em" the tertiary colour, underlined; "wj" the error
// colour; "nd" the primary colour with 1.2 pixels of letter spacing. Any
// other name, compared exactly (so "ADD" too), gives the empty style.
RichTextStyle ormaxCharacterStyle(std::string_view name);

}  // namespace lumenar
