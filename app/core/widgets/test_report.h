#pragma once

// What the screens' test-only reports share (each is switched on by its own
// environment variable and read by the GUI tests that drive the real
// program): a line on standard error, and a poll of the screen's state for
// as long as the screen lives.

#include <gtkmm/widget.h>

#include <functional>
#include <string>
#include <vector>

#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// Writes "<screen> <id> <line>" and flushes, so that a test reading the
// program's output sees it at once.
void writeTestReportLine(const char* screen, int id, const std::string& line);

// Calls poll every periodMs milliseconds until the lifetime ends.
void pollForTestReport(WidgetLifetime& lifetime, unsigned periodMs, std::function<void()> poll);

// The first widget of that name at or under root, in tree order, or none.
Gtk::Widget* namedWidgetIn(Gtk::Widget& root, const std::string& name);
// Every widget of that name at or under root, in tree order.
std::vector<Gtk::Widget*> allNamedWidgetsIn(Gtk::Widget& root, const std::string& name);

}  // namespace lumenar
