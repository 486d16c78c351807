#pragma once

// The decoration-layout channels: the library asks
// "com.lumenar/gtk_decoration_layout" with "getLayout" for GTK's
// "gtk-decoration-layout" setting and hears every change of it on
// "com.lumenar/gtk_decoration_layout_events". The string goes unchanged;
// ":minimize,maximize,close" stands in when the setting is unset.

#include <functional>
#include <string>

#include "embedding/host_messenger.h"

namespace lumenar {

// The setting's value, or the default when it is unset (null).
std::string gtkDecorationLayoutOrDefault(const char* value);

MethodResponse handleGtkDecorationLayoutCall(const MethodCall& call, const std::function<std::string()>& currentLayout);
// The events channel: subscribing and unsubscribing always succeed and
// change nothing; events are sent whether anyone listens or not.
MethodResponse handleGtkDecorationLayoutEventsCall(const MethodCall& call);

void gtk_decoration_layout_attach(HostMessenger& messenger);

}  // namespace lumenar
