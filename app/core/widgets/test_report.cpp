/*
 * Writes report lines to standard error, repeats a poll under a widget lifetime, and finds widgets
 * by name with one recursive walk that both lookups share.
 */
#include "core/widgets/test_report.h"

#include <glibmm/main.h>
#include <gtkmm/container.h>

#include <cstdio>
#include <utility>

namespace lumenar {

void writeTestReportLine(const char* screen, int id, const std::string& line) {
  std::fprintf(stderr, "%s %d %s\n", screen, id, line.c_str());
  std::fflush(stderr);
}

void pollForTestReport(WidgetLifetime& lifetime, unsigned periodMs, std::function<void()> poll) {
  lifetime.hold(Glib::signal_timeout().connect(
      [poll = std::move(poll)] {
        // Returning true keeps the timeout repeating; the connection held by the lifetime is what
        // ends it.
        poll();
        return true;
      },
      periodMs));
}

namespace {

// Tests a widget before its children, which gives tree order. With firstOnly the walk unwinds once
// found has an entry, so the caller must pass it empty.
void collectNamed(Gtk::Widget& root, const std::string& name, bool firstOnly, std::vector<Gtk::Widget*>& found) {
  if (root.get_name() == name) {
    found.push_back(&root);
    if (firstOnly) return;
  }
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return;
  for (Gtk::Widget* child : container->get_children()) {
    collectNamed(*child, name, firstOnly, found);
    if (firstOnly && !found.empty()) return;
  }
}

}  // namespace

Gtk::Widget* namedWidgetIn(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  collectNamed(root, name, true, found);
  return found.empty() ? nullptr : found.front();
}

std::vector<Gtk::Widget*> allNamedWidgetsIn(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  collectNamed(root, name, false, found);
  return found;
}

}  // namespace lumenar
