/*
 * Creates the profiles screen as a managed widget, so the container it is added to owns it.
 */
#include "features/typographic_profiles/screens/typographic_profiles_page.h"

#include "features/typographic_profiles/screens/typographic_profiles_screen.h"

namespace lumenar {

Gtk::Widget* makeTypographicProfilesPage(Container& container) { return Gtk::make_managed<TypographicProfilesScreen>(container, true); }

}  // namespace lumenar
