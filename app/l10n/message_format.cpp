/*
 * Expands a pattern in one left-to-right pass; each turn consumes a doubled brace, a whole
 * placeholder or a single byte.
 */
#include "l10n/message_format.h"

#include <algorithm>

namespace lumenar {

std::string formatMessage(std::string_view pattern, std::span<const MessageArg> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Tested before placeholders, so "{{tab}}" becomes "{tab}" without a lookup.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      const auto close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        const auto name = pattern.substr(i + 1, close - i - 1);
        // When a name occurs twice in args, the first one wins.
        const auto arg = std::find_if(args.begin(), args.end(),
                                      [&](const MessageArg& a) { return a.name == name; });
        if (arg != args.end()) {
          out += arg->value;
          i = close + 1;
          continue;
        }
      }
    }
    // Only one byte is consumed, so in "{a{tab}" the inner {tab} is still replaced.
    out += c;
    ++i;
  }
  return out;
}

std::string formatMessage(std::string_view pattern, std::initializer_list<MessageArg> args) {
  return formatMessage(pattern, std::span<const MessageArg>(args.begin(), args.size()));
}

}  // namespace lumenar
