#include "core/state/shared_cells.h"

namespace lumenar::shared_cells_test {

// constinit: both are filled in before any code runs, whatever the order in
// which files are initialised.
constinit const StateProvider<int> countProvider = makeStateProvider<int>("countProvider", [](Ref&) { return 3; });
constinit const ComputedProvider<int> twiceCountProvider =
    makeProvider<int>("twiceCountProvider", [](Ref& ref) { return ref.watch(countProvider) * 2; });

std::string shoutSeenElsewhere(Container& container) { return container.read(shoutProvider); }
int twiceCountSeenElsewhere(Container& container) { return container.read(twiceCountProvider); }
void setGreetingElsewhere(Container& container, std::string greeting) {
  container.set(greetingProvider, std::move(greeting));
}

}  // namespace lumenar::shared_cells_test
