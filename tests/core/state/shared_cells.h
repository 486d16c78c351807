#pragma once

// Cells declared the two ways other areas declare them, used from two files.

#include <string>

#include "core/state/container.h"

namespace lumenar::shared_cells_test {

// Declared whole in the header.
inline constexpr auto greetingProvider =
    makeStateProvider<std::string>("greetingProvider", [](Ref&) { return std::string("hello"); });
inline constexpr auto shoutProvider =
    makeProvider<std::string>("shoutProvider", [](Ref& ref) { return ref.watch(greetingProvider) + "!"; });

// Declared in the header, defined in a .cpp.
extern const StateProvider<int> countProvider;
extern const ComputedProvider<int> twiceCountProvider;

// Defined in the other file: what it sees of the cells above.
std::string shoutSeenElsewhere(Container& container);
int twiceCountSeenElsewhere(Container& container);
void setGreetingElsewhere(Container& container, std::string greeting);

}  // namespace lumenar::shared_cells_test
