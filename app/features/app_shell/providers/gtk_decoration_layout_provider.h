#pragma once

// The desktop's decoration layout, followed while the program runs: the
// default layout at first, then the program's answer, then every change of
// the desktop setting. Whichever of the first answer and a change event
// arrives last decides.

#include <memory>
#include <string>

#include "core/state/container.h"
#include "features/app_shell/models/gtk_decoration_layout.h"
#include "platform/gtk_decoration_layout_client.h"

namespace lumenar {

class GtkDecorationLayoutNotifier : public Notifier<GtkDecorationLayout> {
 public:
  GtkDecorationLayout build() override;

 private:
  void onLayoutChanged(const std::string& text);

  ChannelSubscription changes_;
  // Replies that come after the notifier is gone find this expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

inline constexpr auto gtkDecorationLayoutProvider =
    makeNotifierProvider<GtkDecorationLayoutNotifier>("gtkDecorationLayoutProvider");

}  // namespace lumenar
