#pragma once

// The kit's symbolic icons are drawn from SVG files, through gdk-pixbuf's SVG
// loader, which brings in librsvg and sets it up on first use: about 15 ms
// on the UI thread in the middle of the first frame's layout. Loading one
// tiny picture on a thread of its own while GTK starts takes that cost off
// the first frame, and so does asking GIO once for the picture's type, which
// reads the MIME database that GTK's first icon file would otherwise read in
// the middle of the first paint. The icons are still drawn by GTK as before.
//
//   warmUpIconLoaderAhead();   // before GTK starts; any thread, once

namespace lumenar {

// Starts the warm-up on a thread of its own and returns at once; does
// nothing where no SVG loader is installed or no thread can be started.
void warmUpIconLoaderAhead();

}  // namespace lumenar
