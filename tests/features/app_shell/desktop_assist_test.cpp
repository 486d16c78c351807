/*
 * Tests how DesktopAssist opens, closes and swaps its two overlays, and when it runs work queued
 * behind them. The fake host keeps the open layers as a stack, each with the callback to call on
 * closing, and collects next-frame functions until a test calls runFrame(). Closing a layer calls
 * its callback, which may queue a follow-up for the next frame, so a test closes first and runs
 * the frame after. Most checks read the host's log, where shows, closes, opened addresses and
 * commands share one order.
 */
#include "features/app_shell/providers/desktop_assist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenar {
namespace {

using O = DesktopAssistOverlay;

// A workspace with a stack of layers above it, and a frame that is run by
// hand.
class FakeHost final : public DesktopAssistHost {
 public:
  bool mounted() const override { return mounted_; }
  // Keeps the callback with the layer, to be called when that layer closes.
  void present(DesktopAssistOverlay overlay, std::function<void(std::exception_ptr)> closed) override {
    log.push_back(std::string("show ") + (overlay == O::palette ? "palette" : "sheet"));
    layers.push_back({overlay == O::palette ? "palette" : "sheet", std::move(closed)});
  }
  // The layer leaves the stack before its callback runs, so the callback sees only what remains
  // open. The null pointer reports a close without an error. Layers from openDialog() have no
  // callback, hence the check.
  void closeTopLayer() override {
    if (layers.empty()) return;
    Layer top = std::move(layers.back());
    layers.pop_back();
    log.push_back("close " + top.name);
    if (top.closed) top.closed(nullptr);
  }
  void dismissLayersAboveWorkspace() override {
    while (!layers.empty()) closeTopLayer();
  }
  void afterNextFrame(std::function<void()> fn) override { frame.push_back(std::move(fn)); }
  // Answers at once, inside the call, with the result the test chose in browserWorks.
  void openUrl(const std::string& url, std::function<void(bool)> done) override {
    log.push_back("open " + url);
    done(browserWorks);
  }
  void showUserGuideFailure(const UserGuideFailureTexts& texts) override {
    log.push_back("failed: " + texts.title + " / " + texts.message);
  }
  AppLocalizations localizations() const override { return AppLocalizations(locale); }
  std::string webSite() const override { return "https://lumenar.org/"; }

  // Takes the list out before running it, so a function queued during the frame waits for the next
  // one and cannot disturb this loop.
  void runFrame() {
    auto callbacks = std::move(frame);
    frame.clear();
    for (auto& fn : callbacks) fn();
  }
  // A dialog that someone else opened (the settings dialog, say).
  void openDialog(std::string name) { layers.push_back({std::move(name), {}}); }

  struct Layer {
    std::string name;
    std::function<void(std::exception_ptr)> closed;
  };
  bool mounted_ = true;
  bool browserWorks = true;
  AppLocale locale = AppLocale::en;
  std::vector<Layer> layers;
  std::vector<std::function<void()>> frame;
  std::vector<std::string> log;
};

TEST(UserGuide, AddressAndFailureTexts) {
  EXPECT_EQ(userGuideAddress("https://lumenar.org/", "en"), "https://lumenar.org/en/docs");
  EXPECT_EQ(userGuideAddress("https://lumenar.org/", "fr"), "https://lumenar.org/fr/docs");
  EXPECT_EQ(userGuideAddress("https://lumenar.org/", "pt"), "https://lumenar.org/pt/docs");
  // Covers two cases at once: a base without its final slash gets one, and a language outside the
  // tested three falls back to English.
  EXPECT_EQ(userGuideAddress("https://lumenar.org", "de"), "https://lumenar.org/en/docs");
  EXPECT_EQ(webSiteHost("https://lumenar.org/"), "lumenar.org");
  // The port and the path are left out of the host.
  EXPECT_EQ(webSiteHost("https://docs.example.test:8443/guide/"), "docs.example.test");
  EXPECT_EQ(lumenarWebSite().back(), '/');
  EXPECT_EQ(userGuideFailureTexts(AppLocalizations(AppLocale::fr), "https://lumenar.org/"),
            (UserGuideFailureTexts{"Impossible d'ouvrir le guide", "Impossible d'ouvrir lumenar.org.", "Fermer"}));
  EXPECT_EQ(userGuideFailureTexts(AppLocalizations(AppLocale::ptBr), "https://lumenar.org/").message,
            "Não foi possível abrir lumenar.org.");
}

TEST(DesktopAssist, ToggleOpensAndClosesTheSameOverlay) {
  FakeHost host;
  DesktopAssist assist(host);
  assist.togglePalette();
  EXPECT_EQ(assist.current(), O::palette);
  assist.togglePalette();
  EXPECT_EQ(assist.current(), std::nullopt);
  // Closing by toggle leaves nothing waiting for the next frame.
  EXPECT_TRUE(host.frame.empty());
  assist.toggleShortcuts();
  assist.toggleShortcuts();
  EXPECT_EQ(host.log, (std::vector<std::string>{"show palette", "close palette", "show sheet", "close sheet"}));
}

TEST(DesktopAssist, TheOtherOverlayOpensAfterTheNextFrame) {
  FakeHost host;
  DesktopAssist assist(host);
  assist.togglePalette();
  assist.toggleShortcuts();
  EXPECT_TRUE(host.layers.empty());
  // Between the close and the frame neither overlay is current; the sheet is only waiting.
  EXPECT_EQ(assist.current(), std::nullopt);
  host.runFrame();
  EXPECT_EQ(assist.current(), O::shortcuts);
  assist.togglePalette();
  host.runFrame();
  EXPECT_EQ(host.log, (std::vector<std::string>{"show palette", "close palette", "show sheet", "close sheet",
                                                "show palette"}));
}

TEST(DesktopAssist, APaletteCommandRunsOnceEverythingAboveTheWorkspaceHasClosed) {
  FakeHost host;
  DesktopAssist assist(host);
  host.openDialog("settings");
  assist.togglePalette();
  std::vector<std::string> seenWhenRun;
  // Queued while the palette is open, so it has to wait for the close and the frame. It notes the
  // layers it finds, which must be none.
  assist.queueAfterClose([&] {
    for (const auto& layer : host.layers) seenWhenRun.push_back(layer.name);
    host.log.push_back("run command");
  });
  host.closeTopLayer();  // the palette closes itself
  // Only the palette has gone so far. The settings dialog closes during the frame, just before the
  // command runs.
  EXPECT_EQ(host.layers.size(), 1u);
  host.runFrame();
  EXPECT_TRUE(seenWhenRun.empty());
  EXPECT_EQ(host.log, (std::vector<std::string>{"show palette", "close palette", "close settings", "run command"}));
}

TEST(DesktopAssist, HandOffToTheSheetAndEscape) {
  FakeHost host;
  DesktopAssist assist(host);
  assist.togglePalette();
  // This alone shows nothing; the sheet appears once the palette has closed and a frame has run.
  assist.handoffToShortcuts();
  host.closeTopLayer();
  host.runFrame();
  EXPECT_EQ(assist.current(), O::shortcuts);
  // Escape closes it and queues nothing.
  host.closeTopLayer();
  EXPECT_TRUE(host.frame.empty());
  EXPECT_EQ(assist.current(), std::nullopt);
}

TEST(DesktopAssist, UserGuideClosesTheOverlayAndNothingComesBack) {
  FakeHost host;
  host.locale = AppLocale::ptBr;
  DesktopAssist assist(host);
  assist.togglePalette();
  assist.queueAfterClose([&] { host.log.push_back("run command"); });
  // Drops the command queued above: the log below has no "run command", even after a frame.
  // Brazilian Portuguese uses the "pt" address.
  assist.openUserGuide();
  host.runFrame();
  EXPECT_EQ(assist.current(), std::nullopt);
  EXPECT_EQ(host.log, (std::vector<std::string>{"show palette", "close palette", "open https://lumenar.org/pt/docs"}));
}

TEST(DesktopAssist, AGuideThatCannotOpenShowsItsOwnDialog) {
  FakeHost host;
  host.browserWorks = false;
  DesktopAssist assist(host);
  // With no overlay open, the address is tried at once and no frame is needed.
  assist.openUserGuide();
  EXPECT_EQ(host.log, (std::vector<std::string>{"open https://lumenar.org/en/docs",
                                                "failed: Could not open the user guide / Could not open lumenar.org."}));
}

TEST(DesktopAssist, NothingRunsOnceTheWorkspaceHasGone) {
  FakeHost host;
  DesktopAssist assist(host);
  assist.togglePalette();
  assist.queueAfterClose([&] { host.log.push_back("run command"); });
  host.closeTopLayer();
  // The command is already waiting when the workspace goes, so checking only at the time of
  // queueing would be too early. Opening the guide does nothing from here on either.
  host.mounted_ = false;
  host.runFrame();
  assist.openUserGuide();
  EXPECT_EQ(host.log, (std::vector<std::string>{"show palette", "close palette"}));
  // A closed overlay's callback that arrives after the assistant is gone is
  // harmless.
  FakeHost other;
  auto late = std::make_unique<DesktopAssist>(other);
  late->togglePalette();
  // The host still holds the callback given to it for the palette and calls it below, so that
  // callback must notice that its assistant is gone before using it.
  late.reset();
  other.closeTopLayer();
  EXPECT_TRUE(other.frame.empty());
}

}  // namespace
}  // namespace lumenar
