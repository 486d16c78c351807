#pragma once

// Placeholder substitution for message patterns such as "{tab} — Lumenar".

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace lumenar {

// One named value for a pattern's {name}.
struct MessageArg {
  std::string_view name;
  std::string_view value;
};

// Replaces each {name} of the pattern by the value of that name; "{{" and "}}"
// stand for literal braces. Values are inserted as they are, never scanned for
// placeholders. A {name} without a value, or a lone brace, stays as written.
std::string formatMessage(std::string_view pattern, std::span<const MessageArg> args);
std::string formatMessage(std::string_view pattern, std::initializer_list<MessageArg> args);

}  // namespace lumenar
