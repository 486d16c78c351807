// The kit gallery: each piece of the UI kit alone on one page, in a chosen
// theme, for GUI tests and for a person to look at.
//
//   kit_gallery --page=menus [--preset=ink] [--appearance=dark] [--locale=fr]
//
// Without --page it lists the pages. The window is titled "Kit gallery:
// <page>" so that tests can find it.

#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/state/container.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/theme/model/theme_spec.h"
#include "core/widgets/layer_stack.h"
#include "gallery_page.h"
#include "l10n/app_localizations.h"
#include "platform/glib/glib_event_loop.h"

namespace lumenar::gallery {
namespace {

struct Options {
  std::string page;
  ThemeSpec theme;
  Brightness brightness = Brightness::light;
  AppLocale locale = AppLocale::en;
};

std::optional<std::string_view> valueOf(std::string_view arg, std::string_view name) {
  if (arg.substr(0, name.size()) != name || arg.size() <= name.size() || arg[name.size()] != '=') return std::nullopt;
  return arg.substr(name.size() + 1);
}

std::optional<AppLocale> localeNamed(std::string_view name) {
  if (name == "en") return AppLocale::en;
  if (name == "fr") return AppLocale::fr;
  if (name == "pt") return AppLocale::pt;
  if (name == "pt_BR") return AppLocale::ptBr;
  return std::nullopt;
}

int usage(const char* message) {
  std::fprintf(stderr, "kit_gallery: %s\n", message);
  std::fprintf(stderr, "pages:");
  for (const auto& page : galleryPages()) std::fprintf(stderr, " %s", page.name.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

const GalleryPageEntry* pageNamed(const std::string& name) {
  for (const auto& page : galleryPages())
    if (page.name == name) return &page;
  return nullptr;
}

int run(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (auto v = valueOf(arg, "--page")) {
      options.page = std::string(*v);
    } else if (auto v = valueOf(arg, "--preset")) {
      auto preset = themePresetIdFromName(*v);
      if (!preset) return usage("unknown preset");
      options.theme = options.theme.withPreset(*preset);
    } else if (auto v = valueOf(arg, "--appearance")) {
      if (*v != "light" && *v != "dark") return usage("the appearance is light or dark");
      options.brightness = *v == "dark" ? Brightness::dark : Brightness::light;
    } else if (auto v = valueOf(arg, "--locale")) {
      auto locale = localeNamed(*v);
      if (!locale) return usage("the locale is en, fr, pt or pt_BR");
      options.locale = *locale;
    } else {
      return usage("unknown argument");
    }
  }
  const GalleryPageEntry* page = pageNamed(options.page);
  if (!page) return usage(options.page.empty() ? "no --page given" : "unknown page");

  Gtk::Main kit(argc, argv);
  GlibEventLoop loop;
  Container container(loop, {});
  AppThemeStylesheet stylesheet;
  const ThemeData theme = AppTheme::themeData(options.theme, options.brightness);
  stylesheet.apply(theme);

  Gtk::Window window;
  window.set_title("Kit gallery: " + page->name);
  window.set_default_size(1100, 760);
  // The page is made with the stack it lives in, so its base is a holder.
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* root = Gtk::make_managed<LayerStack>(*holder);
  window.add(*root);
  GalleryContext context{window, *root, container, theme, AppLocalizations(options.locale)};
  holder->pack_start(page->factory(context), Gtk::PACK_EXPAND_WIDGET);
  window.show_all();
  Gtk::Main::run(window);
  return 0;
}

}  // namespace
}  // namespace lumenar::gallery

int main(int argc, char** argv) { return lumenar::gallery::run(argc, argv); }
