#pragma once

/* The binary interface between the program (lumenar) and the application
 * library (lib/libapp.so). Plain C so that neither side depends on the other's
 * compiler settings; the library exports three symbols, the entry point, the
 * read ahead and the end of its background work.
 *
 * Life times: the program keeps everything this struct points to (the
 * messenger, the strings) until the process ends. The view widget belongs to
 * the main window and goes with it.
 *
 * Threads and order: everything runs on the GLib main thread. A message sent
 * through the messenger is never delivered inside the call that sends it: it
 * is queued and delivered from the main loop, in the order sent, and so are
 * replies. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMENAR_APP_ENTRY_SYMBOL "lumenar_app_main_v1"
#define LUMENAR_APP_READ_AHEAD_SYMBOL "lumenar_app_read_ahead_v1"
#define LUMENAR_APP_STOP_SYMBOL "lumenar_app_stop_v1"

struct _GtkWidget;

/* One message received by a handler; completed by exactly one call of
 * LumenarMessenger.respond. */
typedef struct LumenarResponseHandle LumenarResponseHandle;

/* The reply to a sent message, called exactly once. handled is 0 when no
 * handler is installed on the channel (reply is then NULL, size 0). */
typedef void (*LumenarReplyCallback)(const uint8_t* reply, size_t size, int handled, void* userData);

/* A message for a channel the library handles. */
typedef void (*LumenarMessageCallback)(const uint8_t* message, size_t size, LumenarResponseHandle* response,
                                       void* userData);

typedef struct LumenarMessenger {
  void* context;
  /* Sends message to the program's handler of channel. */
  void (*send)(void* context, const char* channel, const uint8_t* message, size_t size,
               LumenarReplyCallback reply, void* userData);
  /* Completes a received message with its reply (size 0: not implemented). */
  void (*respond)(void* context, LumenarResponseHandle* response, const uint8_t* reply, size_t size);
  /* Installs the library's handler of channel, replacing any earlier one;
   * handler NULL removes it. Messages still queued for the channel go to the
   * handler installed when they are delivered, so the earlier userData is no
   * longer used once this returns. */
  void (*setHandler)(void* context, const char* channel, LumenarMessageCallback handler, void* userData);
} LumenarMessenger;

typedef struct LumenarEmbedding {
  /* sizeof(LumenarEmbedding) as the program was built; fields are only added
   * at the end. */
  uint32_t structSize;
  /* The view: a GtkOverlay inside the main window that the library fills with
   * its root widget. */
  struct _GtkWidget* view;
  const LumenarMessenger* messenger;
  /* The command-line arguments after the program's name. */
  int argc;
  const char* const* argv;
  /* The folder of the executable, the library's path and the assets folder
   * (data/ in the resource folder: beside the executable in a bundle, under
   * the prefix's share/lumenar in an installed tree; platform/bundle_layout.h). */
  const char* bundleDir;
  const char* libraryPath;
  const char* dataDir;
  /* Tells the program that the library has put its first root widget into the
   * view; the program then shows the window. Call it once, from the main loop
   * (an idle callback), after the widget is in place. */
  void* host;
  void (*reportFirstFrame)(void* host);
} LumenarEmbedding;

/* The entry point: returns 0 when the library has started, anything else when
 * it could not. */
typedef int (*LumenarAppMainFunction)(const LumenarEmbedding* embedding);

/* Optional, called once before GTK starts and before the entry point, on the
 * thread that will run the main loop: the library may start reading what its
 * start-up will need on threads of its own. It writes nothing, touches
 * neither GTK nor the environment, and returns at once. */
typedef void (*LumenarAppReadAheadFunction)(void);

/* Optional, called once after the main loop has ended and before the process
 * exits, on the main thread: the library ends every thread it started (they
 * are asked to give up and joined), so that nothing of it still runs while
 * the process is cleaned up. Returns quickly; no message is delivered after
 * it. */
typedef void (*LumenarAppStopFunction)(void);

#ifdef __cplusplus
}
#endif
