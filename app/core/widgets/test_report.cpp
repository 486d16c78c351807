#include "core/widgets/test_report.h"

#include <glibmm/main.h>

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
        poll();
        return true;
      },
      periodMs));
}

}  // namespace lumenar
