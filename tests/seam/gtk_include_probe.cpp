// Compiled with a logic area's flags only; must not find the toolkit's headers.
#include <gtk/gtk.h>
int probe() { return GTK_MAJOR_VERSION; }
