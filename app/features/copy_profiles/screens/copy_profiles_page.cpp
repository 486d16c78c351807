/*
 * Creates the copy profiles screen as a managed widget, to be owned by its parent.
 */
#include "features/copy_profiles/screens/copy_profiles_page.h"

#include "features/copy_profiles/screens/copy_profiles_screen.h"

namespace lumenar {

Gtk::Widget* makeCopyProfilesPage(Container& container) { return Gtk::make_managed<CopyProfilesScreen>(container, true); }

}  // namespace lumenar
