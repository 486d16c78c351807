#include "core/widgets/app_logo.h"

#include <atkmm/object.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>

#include "core/ormax/file_bytes.h"
#include "core/paths/app_assets_folder_provider.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/theme/model/app_logo_tint.h"
#include "core/widgets/kit_style.h"

namespace lumenar {

namespace {

// A seventh distinct look pushes out the oldest picture.
constexpr std::size_t kMaxPictures = 6;

void reportBrokenLogo(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "lumenar: the logo %s could not be drawn: %s\n", file.c_str(), reason.c_str());
}

// Draws the SVG text over the whole surface; the reason when it cannot.
std::optional<std::string> drawSvg(const std::string& svg, const Cairo::RefPtr<Cairo::ImageSurface>& surface,
                                   int pixels) {
  GError* error = nullptr;
  // The handle is null when the text does not parse, and error then holds the reason.
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  bool drawn = false;
  if (handle) {
    auto cr = Cairo::Context::create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(pixels), static_cast<double>(pixels)};
    drawn = rsvg_handle_render_document(handle, cr->cobj(), &viewport, &error);
    g_object_unref(handle);
  }
  if (drawn) return std::nullopt;
  // The message is copied because freeing the error frees its text too.
  std::string reason = error ? error->message : "no picture";
  if (error) g_error_free(error);
  return reason;
}

// What stands in for a drawing that cannot be read: a rounded tile in the
// tint with a light over an open page, in white.
void drawStandIn(const Cairo::RefPtr<Cairo::ImageSurface>& surface, Color tint, int pixels) {
  // A failed render may have left part of the drawing on this same surface, so it is wiped to
  // transparent first.
  auto cr = Cairo::Context::create(surface);
  cr->set_operator(Cairo::OPERATOR_CLEAR);
  cr->paint();
  cr->set_operator(Cairo::OPERATOR_OVER);
  const double size = pixels;
  // Everything scales with the side: at 32 pixels the inset is 2, the tile 28 wide and its corner
  // radius 5.12. The line would be about 2.3 thick, while at 16 pixels the 1.5 minimum replaces
  // 1.14.
  const double inset = size / 16;
  roundedRectanglePath(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.16);
  setCairoSource(cr, tint);
  cr->fill();
  cr->set_source_rgb(1, 1, 1);
  cr->set_line_width(std::max(1.5, size / 14));
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  const double mid = size / 2;
  // Two curves meet at the middle, lower than the outer ends, as the two halves of the page.
  cr->move_to(size * 0.22, size * 0.7);
  cr->curve_to(size * 0.35, size * 0.63, size * 0.45, size * 0.65, mid, size * 0.74);
  cr->curve_to(size * 0.55, size * 0.65, size * 0.65, size * 0.63, size * 0.78, size * 0.7);
  // Stroking also clears the path, so the circle below is not joined to the page by a line.
  cr->stroke();
  cr->arc(mid, size * 0.42, size * 0.12, 0, 2 * std::numbers::pi);
  cr->fill();
}

}  // namespace

AppLogoArt::AppLogoArt(std::string svgFile) : file_(std::move(svgFile)) {}

const std::string& AppLogoArt::svgText() {
  if (svg_) return *svg_;
  // Set before the read, so that an empty path or an exception leaves an empty text behind and
  // later calls return at the check above without reading or reporting again.
  svg_ = std::string();
  // Without an assets folder there is nothing to read: the stand-in, quietly.
  if (file_.empty()) return *svg_;
  try {
    svg_ = readFileBytes(file_);
  } catch (const std::exception& e) {
    reportBrokenLogo(file_, e.what());
  }
  return *svg_;
}

Cairo::RefPtr<Cairo::ImageSurface> AppLogoArt::draw(Color tint, int pixels) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, pixels, pixels);
  const std::string& svg = svgText();
  if (!svg.empty()) {
    // The tint goes into a copy; the kept text stays as read, ready for the next tint.
    const std::optional<std::string> failure = drawSvg(tintAppLogoSvg(svg, tint), surface, pixels);
    if (!failure) return surface;
    // Tinting changes colours only: a drawing that fails once fails for
    // every tint, so it is not parsed again.
    reportBrokenLogo(file_, *failure);
    // svg refers to this same string and is empty from here on.
    svg_ = std::string();
  }
  drawStandIn(surface, tint, pixels);
  return surface;
}

// Size and scale are compared separately: 28 at scale 2 and 56 at scale 1 both take 56 pixels, but
// their device scales differ. Values below 1 are raised to 1, so the surface always has an area.
Cairo::RefPtr<Cairo::ImageSurface> AppLogoArt::picture(Color tint, int size, int scale) {
  size = std::max(size, 1);
  scale = std::max(scale, 1);
  for (const Picture& picture : pictures_) {
    if (picture.tint == tint && picture.size == size && picture.scale == scale) return picture.surface;
  }
  Cairo::RefPtr<Cairo::ImageSurface> surface = draw(tint, size * scale);
  surface->flush();
  cairo_surface_set_device_scale(surface->cobj(), scale, scale);
  // Goes by age of creation, not last use, as a hit does not move its entry. A dropped surface
  // lives on while a caller still holds a reference.
  if (pictures_.size() >= kMaxPictures) pictures_.erase(pictures_.begin());
  pictures_.push_back({tint, size, scale, surface});
  return surface;
}

const ComputedProvider<std::shared_ptr<AppLogoArt>> appLogoArtProvider =
    makeProvider<std::shared_ptr<AppLogoArt>>("appLogoArtProvider", [](Ref& ref) {
      const std::string folder = ref.watch(appAssetsFolderProvider);
      // An empty folder is passed on as an empty path, not joined with the asset's name, because
      // svgText takes the empty path as nothing to read.
      return std::make_shared<AppLogoArt>(folder.empty() ? std::string() : LumenarDataPaths::join(folder, kAppLogoAsset));
    });

// The art is fetched once here and kept by shared pointer, so painting needs no further access to
// the container.
AppLogo::AppLogo(Container& container, int size)
    : art_(container.read(appLogoArtProvider)), size_(size), tint_(kAppLogoInk) {
  set_name("app-logo");
  get_accessible()->set_role(Atk::ROLE_IMAGE);
  set_size_request(size, size);
  set_valign(Gtk::ALIGN_CENTER);
}

void AppLogo::setTint(Color tint) {
  // An unchanged tint costs no repaint.
  if (tint == tint_) return;
  tint_ = tint;
  queue_draw();
}

bool AppLogo::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The scale factor is read at every draw, so after a move to a screen with another scale the
  // next paint uses a picture made for it.
  const Cairo::RefPtr<Cairo::ImageSurface> picture = art_->picture(tint_, size_, get_scale_factor());
  // Rounded down to a whole logical pixel, so the picture is not blurred by resampling: 33 wide
  // with size 28 gives 2, not 2.5. An area smaller than the logo gives a negative offset, which
  // crops it on both sides.
  const double x = std::floor((get_allocated_width() - size_) / 2.0);
  const double y = std::floor((get_allocated_height() - size_) / 2.0);
  cr->set_source(picture, x, y);
  cr->paint();
  return true;
}

}  // namespace lumenar
