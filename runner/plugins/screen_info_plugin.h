#pragma once

// The screen-information plugin, on the channel "com.lumenar/screen_info":
// "getPrimaryDisplay" (no argument) answers the visible area of the primary
// display (its work area, without panels) as {visibleX, visibleY,
// visibleWidth, visibleHeight}, or null when there is no display.

#include <functional>
#include <optional>

#include "embedding/embedding_view.h"
#include "platform/method_codec.h"
#include "plugins/native_window.h"

namespace lumenar {

MethodResponse handleScreenInfoCall(const MethodCall& call,
                                    const std::function<std::optional<Rect>()>& primaryWorkArea);

// The primary monitor's work area; the first monitor when none is marked
// primary.
std::optional<Rect> gdkPrimaryWorkArea();

void screen_info_plugin_register_with_registrar(const PluginRegistrar& registrar);

}  // namespace lumenar
