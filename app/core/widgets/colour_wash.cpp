#include "core/widgets/colour_wash.h"

#include <cairomm/pattern.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

void drawCategoricalWash(const Cairo::RefPtr<Cairo::Context>& cr, const WashLook& look, const WashSize& size) {
  cr->save();
  cr->rectangle(0, 0, size.width, size.height);
  cr->clip();
  setCairoSource(cr, look.surface, 1.0);
  cr->paint();
  const double radius = washGlowRadius(size);
  for (const WashGlow& glow : washGlows(look.brightness)) {
    const WashPoint centre = washGlowCentre(glow, size);
    auto gradient = Cairo::RadialGradient::create(centre.x, centre.y, 0, centre.x, centre.y, radius);
    const Color c = glow.color;
    gradient->add_color_stop_rgba(0, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
    gradient->add_color_stop_rgba(1, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, 0);
    cr->set_source(gradient);
    cr->paint();
  }
  if (look.veil > 0) {
    setCairoSource(cr, look.surface, std::min(1.0, look.veil));
    cr->paint();
  }
  cr->restore();
}

CategoricalWashFreeze::CategoricalWashFreeze(Gtk::Widget& child, bool frozen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), frozen_(frozen) {
  set_name("wash-freeze");
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

void CategoricalWashFreeze::setFrozen(bool frozen) {
  if (frozen == frozen_) return;
  frozen_ = frozen;
  changed_.emit(frozen);
}

CategoricalWashFreeze* CategoricalWashFreeze::nearest(Gtk::Widget& widget) {
  for (Gtk::Widget* w = widget.get_parent(); w; w = w->get_parent()) {
    if (auto* freeze = dynamic_cast<CategoricalWashFreeze*>(w)) return freeze;
  }
  return nullptr;
}

bool CategoricalWashFreeze::freezeOf(Gtk::Widget& widget) {
  const CategoricalWashFreeze* freeze = nearest(widget);
  return freeze && freeze->frozen();
}

CategoricalWashBackground::CategoricalWashBackground(double surfaceVeil, Gtk::Widget* child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      veil_(surfaceVeil),
      capture_(frames_, pictures_, [this] { queue_draw(); }) {
  set_name("colour-wash");
  set_app_paintable(true);
  if (child) pack_start(*child, Gtk::PACK_EXPAND_WIDGET);
  scheme_ = themeColorSchemeOf(*this);
}

CategoricalWashBackground::~CategoricalWashBackground() { capture_.dispose(); }

void CategoricalWashBackground::setSurfaceVeil(double veil) {
  if (veil == veil_) return;
  veil_ = veil;
  queue_draw();
}

WashLook CategoricalWashBackground::look() const { return {scheme_.brightness, scheme_.surface, veil_}; }

WashSize CategoricalWashBackground::area() const {
  return {static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
}

bool CategoricalWashBackground::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool frozen = freeze_ && freeze_->frozen();
  const WashSize size = area();
  lastDraw_ = capture_.build(frozen, look(), size);
  switch (lastDraw_) {
    case CategoricalWashCapture::Draw::nothing:
      break;
    case CategoricalWashCapture::Draw::picture: {
      // Stretched, each way on its own, to the area as it is now.
      const WashPicture& picture = *capture_.picture();
      auto surface = std::static_pointer_cast<const Cairo::RefPtr<Cairo::ImageSurface>>(picture.image);
      cr->save();
      cr->scale(size.width / picture.size.width, size.height / picture.size.height);
      cr->set_source(*surface, 0, 0);
      cr->paint();
      cr->restore();
      break;
    }
    case CategoricalWashCapture::Draw::live:
      drawLive(cr, size);
      break;
  }
  return Gtk::Box::on_draw(cr);
}

namespace {

// The live wash is drawn from an image of itself at a quarter of the area's
// size, scaled up smoothly: the glows are soft enough to look the same, and
// three radial gradients over a whole window cost an X server that renders in
// software tens of milliseconds at every repaint of the area.
constexpr double kLiveImageScale = 0.25;

Cairo::RefPtr<Cairo::ImageSurface> paintLiveImage(const WashLook& look, const WashSize& size) {
  const int width = std::max(1, static_cast<int>(std::ceil(size.width * kLiveImageScale)));
  const int height = std::max(1, static_cast<int>(std::ceil(size.height * kLiveImageScale)));
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  if (image->get_width() <= 0 || image->get_height() <= 0) return {};
  auto cr = Cairo::Context::create(image);
  cr->scale(width / size.width, height / size.height);
  drawCategoricalWash(cr, look, size);
  image->flush();
  return image;
}

}  // namespace

void CategoricalWashBackground::drawLive(const Cairo::RefPtr<Cairo::Context>& cr, const WashSize& size) {
  const WashLook current = look();
  if (!liveImage_ || liveLook_ != current || liveSize_ != size) {
    liveImage_ = paintLiveImage(current, size);
    liveLook_ = current;
    liveSize_ = size;
  }
  if (!liveImage_) {
    drawCategoricalWash(cr, current, size);
    return;
  }
  auto pattern = Cairo::SurfacePattern::create(liveImage_);
  // Padded, so that the edges keep their colour instead of fading out.
  pattern->set_extend(Cairo::EXTEND_PAD);
  pattern->set_filter(Cairo::FILTER_BILINEAR);
  cr->save();
  cr->rectangle(0, 0, size.width, size.height);
  cr->clip();
  cr->scale(size.width / liveImage_->get_width(), size.height / liveImage_->get_height());
  cr->set_source(pattern);
  cr->paint();
  cr->restore();
}

void CategoricalWashBackground::Frames::afterFrame(std::function<void()> fn) {
  owner_.lifetime_.afterNextFrame(owner_, std::move(fn));
}

namespace {

// A picture of the wash at one image pixel per logical pixel, or none when
// cairo could not make the surface.
std::optional<WashPicture> paintWashPicture(const WashLook& look, const WashSize& size) {
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(size.width),
                                           static_cast<int>(size.height));
  if (image->get_width() <= 0 || image->get_height() <= 0) return std::nullopt;
  drawCategoricalWash(Cairo::Context::create(image), look, size);
  image->flush();
  return WashPicture{std::make_shared<const Cairo::RefPtr<Cairo::ImageSurface>>(image), size};
}

// One picture painted off the UI thread and handed back on it.
struct PictureJob {
  WashLook look;
  WashSize size;
  std::function<void(std::optional<WashPicture>)> done;
  std::optional<WashPicture> picture;
};

gboolean deliverPicture(gpointer data) {
  std::unique_ptr<PictureJob> job(static_cast<PictureJob*>(data));
  job->done(std::move(job->picture));
  return G_SOURCE_REMOVE;
}

}  // namespace

void CategoricalWashBackground::Pictures::capture(std::function<void(std::optional<WashPicture>)> done) {
  const WashSize size = owner_.area();
  if (!washSizeUsable(size)) {
    done(std::nullopt);
    return;
  }
  // Three glows over a whole window take cairo tens of milliseconds in
  // software, which the window would otherwise spend frozen right after its
  // first frame. The thread paints from copies into a surface of its own,
  // and only the UI thread touches the picture after it is handed back.
  auto job = std::make_unique<PictureJob>(PictureJob{owner_.look(), size, std::move(done), std::nullopt});
  PictureJob* pending = job.get();
  try {
    std::thread([pending] {
      pending->picture = paintWashPicture(pending->look, pending->size);
      g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &deliverPicture, pending, nullptr);
    }).detach();
    job.release();
  } catch (const std::system_error&) {
    job->picture = paintWashPicture(job->look, job->size);
    job->done(std::move(job->picture));
  }
}

void CategoricalWashBackground::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  followFreeze();
}

void CategoricalWashBackground::followFreeze() {
  CategoricalWashFreeze* freeze = CategoricalWashFreeze::nearest(*this);
  if (freeze == freeze_) return;
  freeze_ = freeze;
  if (!freeze_) {
    lifetime_.end(freezeListener_);
    return;
  }
  lifetime_.put(freezeListener_, freeze_->signalChanged().connect([this](bool frozen) {
    capture_.setFrozen(frozen);
    queue_draw();
  }));
}

void CategoricalWashBackground::on_style_updated() {
  Gtk::Box::on_style_updated();
  scheme_ = themeColorSchemeOf(*this);
  queue_draw();
}

void CategoricalWashBackground::on_map() {
  Gtk::Box::on_map();
  capture_.setShown(true);
}

void CategoricalWashBackground::on_unmap() {
  capture_.setShown(false);
  Gtk::Box::on_unmap();
}

}  // namespace lumenar
