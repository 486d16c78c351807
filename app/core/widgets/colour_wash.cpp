#include "core/widgets/colour_wash.h"

#include <cairomm/pattern.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

void drawCategoricalWash(const Cairo::RefPtr<Cairo::Context>& cr, const WashLook& look, const Size& size) {
  cr->save();
  cr->rectangle(0, 0, size.width, size.height);
  cr->clip();
  setCairoSource(cr, look.surface, 1.0);
  cr->paint();
  const double radius = washGlowRadius(size);
  for (const WashGlow& glow : washGlows(look.brightness)) {
    const Point centre = washGlowCentre(glow, size);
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

Size CategoricalWashBackground::area() const {
  return {static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
}

bool CategoricalWashBackground::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool frozen = freeze_ && freeze_->frozen();
  const Size size = area();
  lastDraw_ = capture_.build(frozen, look(), size);
  switch (lastDraw_) {
    case CategoricalWashCapture::Draw::nothing:
      break;
    case CategoricalWashCapture::Draw::picture: {
      // Stretched, each way on its own, to the area as it is now.
      const WashPicture& picture = *capture_.picture();
      paintStretched(cr, *std::static_pointer_cast<const Cairo::RefPtr<Cairo::ImageSurface>>(picture.image), size);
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

Cairo::RefPtr<Cairo::ImageSurface> paintLiveImage(const WashLook& look, const Size& size) {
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

void CategoricalWashBackground::paintStretched(const Cairo::RefPtr<Cairo::Context>& cr,
                                               const Cairo::RefPtr<Cairo::ImageSurface>& image, const Size& size) {
  auto pattern = Cairo::SurfacePattern::create(image);
  // Padded, so that the edges keep their colour instead of fading out.
  pattern->set_extend(Cairo::EXTEND_PAD);
  pattern->set_filter(Cairo::FILTER_BILINEAR);
  cr->save();
  cr->rectangle(0, 0, size.width, size.height);
  cr->clip();
  cr->scale(size.width / image->get_width(), size.height / image->get_height());
  cr->set_source(pattern);
  cr->paint();
  cr->restore();
}

bool CategoricalWashBackground::keepLiveImage(const Size& size) {
  const WashLook current = look();
  if (liveImage_ && liveLook_ == current && liveSize_ == size) return true;
  liveImage_ = paintLiveImage(current, size);
  liveLook_ = current;
  liveSize_ = size;
  liveScaled_.clear();
  return static_cast<bool>(liveImage_);
}

void CategoricalWashBackground::drawLive(const Cairo::RefPtr<Cairo::Context>& cr, const Size& size) {
  if (!keepLiveImage(size)) {
    drawCategoricalWash(cr, look(), size);
    return;
  }
  // Scaled up once into a surface like the window's, so that a repaint of
  // the area (each keystroke, each frame of the results) is a plain copy.
  if (!liveScaled_) {
    liveScaled_ = Cairo::Surface::create(cr->get_target(), Cairo::CONTENT_COLOR, static_cast<int>(std::ceil(size.width)),
                                         static_cast<int>(std::ceil(size.height)));
    paintStretched(Cairo::Context::create(liveScaled_), liveImage_, size);
  }
  cr->save();
  cr->rectangle(0, 0, size.width, size.height);
  cr->clip();
  cr->set_source(liveScaled_, 0, 0);
  cr->paint();
  cr->restore();
}

void CategoricalWashBackground::Frames::afterFrame(std::function<void()> fn) {
  owner_.lifetime_.afterNextFrame(owner_, std::move(fn));
}

// The picture kept for a resize is the live image itself: stretched, it
// draws exactly what the live wash draws at its size, costs a sixteenth of
// a full-size painting and is shared rather than painted again.
void CategoricalWashBackground::Pictures::capture(std::function<void(std::optional<WashPicture>)> done) {
  const Size size = owner_.area();
  if (!washSizeUsable(size) || !owner_.keepLiveImage(size)) {
    done(std::nullopt);
    return;
  }
  done(WashPicture{std::make_shared<const Cairo::RefPtr<Cairo::ImageSurface>>(owner_.liveImage_), size});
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
