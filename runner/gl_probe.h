#pragma once

// GTK 3 probes GLX when it opens an X display, to pick visuals that GL
// contexts could use. Nothing in this program draws with GL, and where only a
// software renderer is installed (Xvfb, virtual machines, remote sessions)
// the probe loads and sets up the whole driver: a few hundred milliseconds of
// every start. GTK skips the probe when GDK_GL reads "disable".
//
// The variable is set only while GTK reads its variables and removed again, so
// that the programs this one starts (a browser for a link) see the
// environment they would have seen. A value the user set is left alone.

namespace lumenar {

// Sets GDK_GL to "disable" unless it is set already; true when it did.
bool gl_probe_skip_begin();
// Removes GDK_GL again when gl_probe_skip_begin set it.
void gl_probe_skip_end(bool begun);

}  // namespace lumenar
