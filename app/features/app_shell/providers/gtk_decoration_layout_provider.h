#pragma once

// The desktop's decoration layout, followed while the program runs: the
// default layout at first, then the program's answer, then every change of
// the desktop setting. Whichever of the first answer and a change event
// arrives last decides.

#include <string>

#include "core/base/lifetime.h"
#include "core/state/container.h"
#include "features/app_shell/models/gtk_decoration_layout.h"
#include "platform/gtk_decoration_layout_client.h"

namespace lumenar {

class GtkDecorationLayoutNotifier : public Notifier<GtkDecorationLayout> {
 public:
  GtkDecorationLayout build() override;

 private:
  void onLayoutChanged(const std::string& text);

  // The changes of the client of the latest build.
  Lifetime::Slot changes_;
  Lifetime lifetime_;
};

inline constexpr auto gtkDecorationLayoutProvider =
    makeNotifierProvider<GtkDecorationLayoutNotifier>("gtkDecorationLayoutProvider");

}  // namespace lumenar
