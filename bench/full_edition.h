#pragma once

// Full-size editions for the loader benchmarks: every verse of the default
// book table's versification (31,102), with verse texts of realistic length.

#include <cstdint>
#include <string>

namespace lumenar::bench {

// A body-1.0 edition: paragraph marks on some verses, an anchored note on a
// few, the odd non-ASCII punctuation.
std::string fullEditionV1(std::uint32_t seed = 1);

// A body-2.0 edition of the same verses: paragraph and poetry milestones,
// character styles, footnotes and cross references, section headings.
std::string fullEditionV2(std::uint32_t seed = 1);

}  // namespace lumenar::bench
