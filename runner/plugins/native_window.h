#pragma once

// The operations of the window-manager plugin on the real window, behind an
// interface so that the plugin's protocol can be tested without a display.

#include <string>

#include "core/base/geometry.h"

namespace lumenar {

enum class ResizeEdge { top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // Position and size without decorations, in logical pixels.
  virtual Rect bounds() const = 0;
  virtual void setBounds(const Rect& bounds) = 0;
  virtual bool isMaximized() const = 0;
  virtual bool isMinimized() const = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  // Ends the window for good (after the close event).
  virtual void destroy() = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Normal: the title bar and frame of the desktop (or the program's header
  // bar); hidden: none, the library draws its own.
  virtual void setTitleBarVisible(bool visible) = 0;
  // These act on the pointer press still held; false when there is none.
  virtual bool beginMoveDrag() = 0;
  virtual bool beginResizeDrag(ResizeEdge edge) = 0;
  virtual bool showWindowMenu() = 0;
};

}  // namespace lumenar
