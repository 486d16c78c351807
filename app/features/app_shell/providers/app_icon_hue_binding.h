#pragma once

// Keeps the window icon in step with the theme choice: one apply once the
// root application has drawn its first frame, with the choice and data root
// of that moment, then one on every change of the choice that changes its
// icon id. The applies run on without anyone waiting for them.

#include <string>

#include "core/base/lifetime.h"
#include "core/state/container.h"

namespace lumenar {

class AppIconHueBinding {
 public:
  // Listens to the theme choice from now on. assetsDir is the folder the
  // icon images' asset paths are relative to (the bundle's data/ folder).
  AppIconHueBinding(Container& container, std::string assetsDir);
  AppIconHueBinding(const AppIconHueBinding&) = delete;
  AppIconHueBinding& operator=(const AppIconHueBinding&) = delete;

  // Call once, after the first frame.
  void firstFrameDrawn();

 private:
  void apply(std::string id);

  Container& container_;
  std::string assetsDir_;
  // The icon id of the choice seen last.
  std::string seenId_;
  Lifetime lifetime_;
};

}  // namespace lumenar
