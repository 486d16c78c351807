#pragma once

#include <string>
#include <string_view>

namespace lumenar {

// The query as the search works on it: no-break spaces become spaces, "æ" and
// "œ" are spelt out (the capitals stay), "’" becomes "'", and every run of
// white space becomes one space. The ends are not trimmed.
std::u16string normalizeSearchQuery(std::u16string_view query);

}  // namespace lumenar
